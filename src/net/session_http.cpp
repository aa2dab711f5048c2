/*
 * Runs web requests in the background and turns each result into one byte message under the id its
 * caller chose. The public calls build the options and meet in Start(), which sends the request
 * and keeps it in m_Exchanges. Nothing is reported until CollectHttpOutcomes() polls that list, so
 * it has to be called repeatedly. The list has no lock: start and collect on the same thread.
 */
#include "net/session_http.h"

#include "base/log.h"
#include "base/text.h"

namespace adit::net {
namespace {

constexpr std::string_view kBoundary = "----------ThIs_Is_tHe_bouNdaRY_$";
constexpr const char* kUserAgent = "Adit";

constexpr int32_t kWebError = 404;
constexpr int32_t kOtherError = 417;
constexpr int32_t kBodyNotSent = 503;

bool IsWebAddress(std::string_view url) {
    const std::string lower = base::ToLower(url);
    return lower.starts_with("http://") || lower.starts_with("https://");
}

// Low groups go first, and a set high bit says that another byte follows: 300 becomes AC 02. A
// length of 0 still writes one byte.
void AppendGroupedLength(base::Bytes& bytes, size_t length) {
    for (; length >= 0x80; length >>= 7) bytes += static_cast<char>(length | 0x80);
    bytes += static_cast<char>(length);
}

int32_t ReportFailure(const engine::WebRequest& request, size_t bodySize) {
    // This test goes first because such a failure would otherwise be reported as a plain web
    // error. A GET has a body size of 0 and so never gets this status.
    if (request.Status() == 0 && request.SentBytes() < bodySize) {
        base::Log::Error("GetRequestStreamCallBack Exception, msg = {}", request.Error());
        return kBodyNotSent;
    }

    const bool web = request.Result() != engine::WebResult::FileError;
    if (web)
        base::Log::Error("GetResponseCallBack Exception raised! \nMessage:{} \nStatus:{} !", request.Error(),
                         ToString(request.Result()));
    base::Log::Exception(base::Error(request.Error()));
    return web ? kWebError : kOtherError;
}

}  // namespace

bool SessionHttp::HttpGet(const std::string& url, uint16_t msgID, bool binary, std::optional<base::Bytes> customData) {
    return Start({.url = FinalUrl(url), .headers = {{"Content-Type", "application/x-www-form-urlencoded"}}}, msgID,
                 binary, std::move(customData));
}

// The body is sent as given although the header announces multipart, so framing it with kBoundary
// is the caller's part, as in UploadVoice().
bool SessionHttp::HttpPost(const std::string& url, base::BytesView body, uint16_t msgID, bool binary) {
    const std::string type = fmt::format("multipart/form-data; boundary={}", kBoundary);
    return Start(
        {.url = FinalUrl(url), .body = base::Bytes(body), .headers = {{"Content-Type", type}, {"Accept", "*/*"}}},
        msgID, binary, std::nullopt);
}

bool SessionHttp::UploadVoice(const std::string& url, base::BytesView audio, uint16_t msgID) {
    return HttpPost(url, fmt::format("--{0}\r\nContent-Type:audio/amr\r\n\r\n{1}\r\n--{0}\r\n\r\n", kBoundary, audio),
                    msgID, false);
}

bool SessionHttp::Start(engine::WebRequestOptions options, uint16_t msgID, bool binary,
                        std::optional<base::Bytes> userData) {
    if (!IsWebAddress(options.url)) {
        base::Log::Error("{} Exception raised! \nMessage:{} \nStatus:{} !", options.body ? "HttpPost" : "HttpGet",
                         "the address is not HTTP or HTTPS", ToString(engine::WebResult::NetworkError));
        return false;
    }

    options.headers["User-Agent"] = kUserAgent;
    options.timeLimit = DefaultTimeout / 1000.0;
    // Taken now, because the options are moved into the request below; ReportFailure() needs the
    // size later.
    const size_t bodySize = options.body ? options.body->size() : 0;
    // The exchange is added only once Send() has returned, so a request that fails to start leaves
    // no entry and no message follows.
    return base::Guarded([&] {
        m_Exchanges.push_back(
            {engine::WebRequest::Send(std::move(options)), msgID, binary, bodySize, std::move(userData)});
    });
}

void SessionHttp::CollectHttpOutcomes(const std::function<void(uint16_t, base::BytesView)>& take) {
    for (size_t index = 0; index < m_Exchanges.size();) {
        if (!m_Exchanges[index].request.IsDone()) {
            ++index;
            continue;
        }
        // Moved out and erased before the call, since the listener may start a request and so
        // reallocate m_Exchanges. If it throws, this outcome is already gone and is not delivered
        // twice. The index stays, as the next exchange has slid into its place.
        const Exchange done = std::move(m_Exchanges[index]);
        m_Exchanges.erase(m_Exchanges.begin() + static_cast<ptrdiff_t>(index));
        take(done.responseMsgID, OutcomeOf(done));
    }
}

// With the data "ab", status 200 and the text answer "hi", the bytes are 02 00 00 00, 61 62, C8 00
// 00 00, 02, 68 69. Data that is present but empty still writes its length of 0, while absent data
// writes nothing.
base::Bytes SessionHttp::OutcomeOf(const Exchange& exchange) {
    base::Bytes outcome;
    if (exchange.userData) {
        base::AppendLittleEndian(outcome, static_cast<int32_t>(exchange.userData->size()));
        outcome += *exchange.userData;
    }

    const engine::WebRequest& request = exchange.request;
    if (!request.Succeeded()) {
        base::AppendLittleEndian(outcome, ReportFailure(request, exchange.bodySize));
        return outcome;
    }
    base::AppendLittleEndian(outcome, request.Status());
    if (!exchange.responseBinary) AppendGroupedLength(outcome, request.Body().size());
    return outcome + request.Body();
}

}  // namespace adit::net
