#include "engine/web_client.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <curl/curl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/error.h"
#include "base/text.h"
#include "engine/application.h"

namespace adit::engine::detail {
namespace {

constexpr uint64_t kDefaultMaxBodyInMemory = uint64_t{256} << 20;
constexpr const char* kProtocols = "http,https";

// Time limits run on the engine's clock, which libcurl knows nothing of, so the thread looks at it this often.
constexpr int kBusyPollMilliseconds = 20;
constexpr int kIdlePollMilliseconds = 60'000;

CURLM* NewMulti() {
    CURLM* multi = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK ? curl_multi_init() : nullptr;
    if (!multi) throw base::Error("the HTTP client cannot start");
    return multi;
}

/// A proxy's loopback is not ours.
std::string HostsWithoutProxy() {
    const char* chosen = std::getenv("no_proxy");
    if (!chosen) chosen = std::getenv("NO_PROXY");
    if (chosen && std::string_view(chosen) == "*") return chosen;
    return fmt::format("localhost,127.0.0.1,::1,{}", chosen ? chosen : "");
}

/// A connection's socket is opened and closed through these, so that the client knows which are its own.
curl_socket_t OpenSocket(void* sockets, curlsocktype, curl_sockaddr* address) {
    const curl_socket_t opened = socket(address->family, address->socktype, address->protocol);
    if (opened >= 0) static_cast<std::set<int>*>(sockets)->insert(opened);
    return opened;
}

int CloseSocket(void* sockets, curl_socket_t socket) {
    static_cast<std::set<int>*>(sockets)->erase(socket);
    return close(socket);
}

}  // namespace

bool WebTransfer::Finish(WebOutcome result) {
    {
        const std::lock_guard guard(lock);
        if (done) return false;
        outcome = std::move(result);
        done = true;
        finished.notify_all();
    }
    if (options.onDone) options.onDone();
    return true;
}

/// One transfer as libcurl runs it.
class WebClient::Exchange {
public:
    Exchange(CURLM* multi, std::shared_ptr<WebTransfer> transfer, const Clock& clock, std::set<int>& sockets)
        : m_Multi(multi), m_Transfer(std::move(transfer)), m_Clock(clock), m_Sockets(sockets) {}
    Exchange(const Exchange&) = delete;

    ~Exchange() {
        if (!m_Transfer->done) Fail(WebResult::NetworkError, "the request was aborted");
        // Whatever ended it, a resumed file that is still owned was cut off, and a failure of another kind has gone.
        if (Options().resume && !m_Discard)
            KeepFile();
        else
            RemoveFile();
        curl_multi_remove_handle(m_Multi, m_Easy);
        curl_easy_cleanup(m_Easy);
        curl_slist_free_all(m_Headers);
    }

    const WebTransfer& Transfer() const { return *m_Transfer; }
    bool Runs(const CURL* easy) const { return easy == m_Easy; }

    /// Why the transfer has stalled, if it has: nothing came for the stall limit's seconds, or too little.
    std::optional<std::string> Stall(double now) {
        const double limit = Options().stallLimit;
        if (limit <= 0) return std::nullopt;
        if (now - m_LastActivity >= limit) return fmt::format("nothing came for {} s", limit);
        if (Options().leastRate == 0 || now - m_WindowStart < limit) return std::nullopt;
        const bool slow = static_cast<double>(m_WindowBytes) < static_cast<double>(Options().leastRate) * limit;
        m_WindowStart = now;
        m_WindowBytes = 0;
        if (!slow) return std::nullopt;
        return fmt::format("fewer than {} bytes a second came for {} s", Options().leastRate, limit);
    }

    void Begin() {
        m_LastActivity = m_Clock.Monotonic();
        m_WindowStart = m_LastActivity;
        if (!Options().file.empty() && !OpenFile()) return Fail(WebResult::FileError, CannotWrite());
        if (Options().url.find('\0') != std::string::npos)
            return Fail(WebResult::NetworkError, curl_easy_strerror(CURLE_URL_MALFORMAT));
        if (!m_Easy || !Configure() || curl_multi_add_handle(m_Multi, m_Easy) != CURLM_OK)
            Fail(WebResult::NetworkError, "the request cannot be started");
    }

    void Complete(CURLcode code) {
        if (m_Outcome.result != WebResult::Pending) return Fail(m_Outcome.result, m_Outcome.error);
        if (code != CURLE_OK && MayTryAfresh(code)) return TryAfresh();
        if (code != CURLE_OK) return Fail(WebResult::NetworkError, m_Error[0] ? m_Error : curl_easy_strerror(code));
        // libcurl takes a connection that closes in the middle of the headers for the end of a body without a length.
        if (!m_HeadersEnded) return Fail(WebResult::NetworkError, "the connection closed in the middle of the headers");
        if (!IsStatusGood()) return Fail(WebResult::HttpError, fmt::format("HTTP status {}", Status()));
        if (m_File.is_open() && !AcceptStart()) return Fail(m_Outcome.result, m_Outcome.error);
        if (m_File.is_open()) m_File.close();
        if (m_File.fail()) return Fail(WebResult::FileError, CannotWrite());
        if (Finish(WebResult::Success)) m_OwnsFile = false;
    }

    void Fail(WebResult result, std::string error) {
        if (Options().resume && result == WebResult::NetworkError && !m_Discard)
            KeepFile();
        else
            RemoveFile();
        if (result != WebResult::HttpError) m_Outcome.body = {};
        m_Outcome.error = std::move(error);
        Finish(result);
    }

private:
    const WebRequestOptions& Options() const { return m_Transfer->options; }

    /// What a server sent past the end of an answer may reach a kept connection only once the next request has gone out
    /// on it, which then reads no answer at all. Such a request is made once more, on a connection of its own, unless
    /// it carries a body that the server may have acted on.
    bool MayTryAfresh(CURLcode code) const {
        long connects = 0;
        curl_easy_getinfo(m_Easy, CURLINFO_NUM_CONNECTS, &connects);
        return !m_TriedAfresh && connects == 0 && m_HeaderBytes == 0 && !Options().body &&
               (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_WEIRD_SERVER_REPLY);
    }

    void TryAfresh() {
        m_TriedAfresh = true;
        curl_multi_remove_handle(m_Multi, m_Easy);
        m_Error[0] = '\0';
        if (!Set(CURLOPT_FRESH_CONNECT, 1L) || curl_multi_add_handle(m_Multi, m_Easy) != CURLM_OK)
            Fail(WebResult::NetworkError, "the request cannot be started");
    }
    /// With the cause, which a stream keeps only in errno.
    std::string CannotWrite() const {
        const int cause = errno;
        if (!m_FolderError.empty()) return m_FolderError;
        return cause ? fmt::format("cannot write {}: {}", Options().file.string(), std::strerror(cause))
                     : fmt::format("cannot write {}", Options().file.string());
    }

    template <class Value>
    bool Set(CURLoption option, Value value) {
        return curl_easy_setopt(m_Easy, option, value) == CURLE_OK;
    }

    bool Configure() {
        WebHeaders headers = Options().headers;
        if (const std::optional<base::Bytes>& body = Options().body) {
            headers.try_emplace("Content-Type", "application/octet-stream");
            // Otherwise a large body waits a second for a go-ahead that many servers never send.
            headers.try_emplace("Expect", "");
            Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
            Set(CURLOPT_POSTFIELDS, body->data());
        }
        for (const auto& [name, value] : headers)
            m_Headers = curl_slist_append(m_Headers, fmt::format("{}: {}", name, value).c_str());

        Set(CURLOPT_HTTPHEADER, m_Headers);
        Set(CURLOPT_NOPROXY, HostsWithoutProxy().c_str());
        Set(CURLOPT_FOLLOWLOCATION, 1L);
        Set(CURLOPT_MAXREDIRS, 16L);
        Set(CURLOPT_NOSIGNAL, 1L);
        // An abort must not wait for a name look-up that hangs.
        Set(CURLOPT_QUICK_EXIT, 1L);
        if (!Options().file.empty()) Set(CURLOPT_BUFFERSIZE, 256L * 1024);
        if (m_Offset > 0) Set(CURLOPT_RANGE, fmt::format("{}-", m_Offset).c_str());
        Set(CURLOPT_OPENSOCKETFUNCTION, &OpenSocket);
        Set(CURLOPT_OPENSOCKETDATA, &m_Sockets);
        Set(CURLOPT_CLOSESOCKETFUNCTION, &CloseSocket);
        Set(CURLOPT_CLOSESOCKETDATA, &m_Sockets);
        Set(CURLOPT_ERRORBUFFER, m_Error);
        Set(CURLOPT_WRITEDATA, this);
        Set(CURLOPT_WRITEFUNCTION, &Deliver<&Exchange::TakeBody>);
        Set(CURLOPT_HEADERDATA, this);
        Set(CURLOPT_HEADERFUNCTION, &Deliver<&Exchange::TakeHeader>);
        return Set(CURLOPT_PROTOCOLS_STR, kProtocols) && Set(CURLOPT_REDIR_PROTOCOLS_STR, kProtocols) &&
               Set(CURLOPT_URL, Options().url.c_str());
    }

    template <bool (Exchange::*Take)(base::BytesView)>
    static size_t Deliver(char* bytes, size_t, size_t count, void* self) noexcept {
        try {
            if ((static_cast<Exchange*>(self)->*Take)({bytes, count})) return count;
        } catch (const std::bad_alloc&) {
            // It cannot pass through libcurl; the transfer fails instead.
        }
        return CURL_WRITEFUNC_ERROR;
    }

    bool TakeHeader(std::string_view line) {
        constexpr size_t kMaxHeaderBytes = 1 << 20;
        m_LastActivity = m_Clock.Monotonic();
        m_WindowBytes += line.size();
        m_HeaderBytes += line.size();
        if (m_HeaderBytes > kMaxHeaderBytes) return Refuse(WebResult::NetworkError, "the headers are too long");

        if (line.starts_with("HTTP/")) {
            m_Outcome.headers.clear();
            m_HeadersEnded = false;
        } else if (line == "\r\n" || line == "\n") {
            m_HeadersEnded = true;
        } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
            std::string& value = m_Outcome.headers[std::string(line.substr(0, colon))];
            if (!value.empty()) value += ", ";
            value += base::Trim(line.substr(colon + 1));
        }
        return true;
    }

    bool TakeBody(base::BytesView piece) {
        m_LastActivity = m_Clock.Monotonic();
        m_WindowBytes += piece.size();
        const bool toFile = m_File.is_open();
        if (toFile && !AcceptStart()) return false;

        const uint64_t limit = Options().maxBodySize ? Options().maxBodySize
                               : toFile              ? UINT64_MAX
                                                     : kDefaultMaxBodyInMemory;
        if (m_Transfer->received > limit || piece.size() > limit - m_Transfer->received) {
            // What came is not the beginning of what was asked for.
            m_Discard = true;
            return Refuse(WebResult::NetworkError, fmt::format("the body is longer than {} bytes", limit));
        }

        if (!toFile)
            m_Outcome.body += piece;
        else if (!m_File.write(piece.data(), static_cast<std::streamsize>(piece.size())))
            return Refuse(WebResult::FileError, CannotWrite());

        curl_off_t length = -1;
        curl_easy_getinfo(m_Easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        m_Transfer->expected = length > 0 ? m_Offset + static_cast<uint64_t>(length) : 0;
        m_Transfer->received += piece.size();
        return true;
    }

    /// Whether the answer may go into the file, once it begins. A whole body in place of the part asked for replaces
    /// what the file held.
    bool AcceptStart() {
        if (std::exchange(m_Started, true)) return true;
        if (!IsStatusGood()) return Refuse(WebResult::HttpError, fmt::format("HTTP status {}", Status()));
        const bool partial = Status() == 206;
        if (m_Offset == 0)
            return !partial || Refuse(WebResult::NetworkError, "the server sent a part that was not asked for");
        if (partial) {
            if (PartStart() == m_Offset) return true;
            // Asked again, such a server would send the same wrong part for ever: the next try fetches it whole.
            m_Discard = true;
            return Refuse(WebResult::NetworkError, fmt::format("the server sent another part than bytes {}-; it "
                                                               "said {}",
                                                               m_Offset, HeaderValue("Content-Range")));
        }
        m_File.close();
        m_File.open(Options().file, std::ios::binary | std::ios::trunc);
        m_Offset = 0;
        m_Transfer->received = 0;
        return m_File.is_open() || Refuse(WebResult::FileError, CannotWrite());
    }

    /// Where the part of a 206 answer begins, as in "bytes 100-199/200".
    std::optional<uint64_t> PartStart() const {
        const std::string value = HeaderValue("Content-Range");
        uint64_t start = 0;
        const auto [end, failure] =
            std::from_chars(value.data() + std::min<size_t>(6, value.size()), value.data() + value.size(), start);
        if (!value.starts_with("bytes ") || failure != std::errc() || end == value.data() + value.size() || *end != '-')
            return std::nullopt;
        return start;
    }

    std::string HeaderValue(std::string_view name) const {
        for (const auto& [key, value] : m_Outcome.headers)
            if (base::ToLower(key) == base::ToLower(name)) return value;
        return {};
    }

    /// Notes why a callback stops the transfer, for Complete().
    bool Refuse(WebResult result, std::string error) {
        m_Outcome.result = result;
        m_Outcome.error = std::move(error);
        return false;
    }

    int32_t Status() const {
        long status = 0;
        curl_easy_getinfo(m_Easy, CURLINFO_RESPONSE_CODE, &status);
        return static_cast<int32_t>(status);
    }

    bool IsStatusGood() const { return Status() / 100 == 2; }

    bool Finish(WebResult result) {
        m_Outcome.result = result;
        m_Outcome.status = Status();
        curl_off_t sent = 0;
        curl_easy_getinfo(m_Easy, CURLINFO_SIZE_UPLOAD_T, &sent);
        m_Outcome.sent = static_cast<uint64_t>(sent);
        return m_Transfer->Finish(std::exchange(m_Outcome, {}));
    }

    bool OpenFile() {
        const std::filesystem::path folder = Options().file.parent_path();
        std::error_code notMade;
        std::filesystem::create_directories(folder, notMade);
        if (notMade) {
            m_FolderError = fmt::format("cannot make the folder {}: {}", folder.string(), notMade.message());
            return false;
        }
        errno = 0;
        if (Options().resume) {
            std::error_code absent;
            const uintmax_t size = std::filesystem::file_size(Options().file, absent);
            if (!absent && size > 0) m_File.open(Options().file, std::ios::binary | std::ios::in | std::ios::out);
            if (m_File.is_open() && m_File.seekp(0, std::ios::end)) m_Offset = size;
        }
        if (!m_File.is_open()) m_File.open(Options().file, std::ios::binary | std::ios::trunc);
        m_Transfer->received = m_Offset;
        m_OwnsFile = m_File.is_open();
        return m_OwnsFile;
    }

    void KeepFile() {
        if (std::exchange(m_OwnsFile, false)) m_File.close();
    }

    void RemoveFile() {
        if (!std::exchange(m_OwnsFile, false)) return;
        m_File.close();
        std::error_code ignored;
        std::filesystem::remove(Options().file, ignored);
    }

    CURLM* const m_Multi;
    const std::shared_ptr<WebTransfer> m_Transfer;
    const Clock& m_Clock;
    std::set<int>& m_Sockets;
    double m_LastActivity = 0;

    /// What has come since the start of the stretch over which the least rate is measured.
    double m_WindowStart = 0;
    uint64_t m_WindowBytes = 0;
    CURL* const m_Easy = curl_easy_init();
    curl_slist* m_Headers = nullptr;
    char m_Error[CURL_ERROR_SIZE] = {};
    size_t m_HeaderBytes = 0;
    bool m_HeadersEnded = false;
    bool m_TriedAfresh = false;
    std::ofstream m_File;
    bool m_OwnsFile = false;

    /// The bytes that a resumed file held, as long as the answer continues them.
    uint64_t m_Offset = 0;
    bool m_Started = false;
    bool m_Discard = false;
    std::string m_FolderError;
    WebOutcome m_Outcome;
};

WebClient::WebClient()
    : m_Clock(Application::Instance().Options().clock),
      m_Multi(NewMulti(), [](void* multi) { curl_multi_cleanup(multi); }),
      m_Thread([this] { Run(); }) {}

WebClient::~WebClient() {
    m_Stopping = true;
    Wake();
    m_Thread.join();
    for (const auto& transfer : m_New) transfer->Finish({WebResult::NetworkError, "the request was aborted"});
}

void WebClient::Start(std::shared_ptr<WebTransfer> transfer) {
    if (transfer->options.timeLimit > 0) transfer->deadline = m_Clock->Monotonic() + transfer->options.timeLimit;
    {
        const std::lock_guard lock(m_Lock);
        m_New.push_back(std::move(transfer));
    }
    Wake();
}

void WebClient::Wake() {
    curl_multi_wakeup(m_Multi.get());
}

void WebClient::Run() {
    // libcurl is told to leave signals alone, and its TLS library writes to sockets that may have been closed.
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);

    while (!m_Stopping) {
        try {
            AdmitNew();
            int running = 0;
            curl_multi_perform(m_Multi.get(), &running);
            FinishCompleted();
            Sweep();
        } catch (const std::exception&) {
            // Only memory can run out here. Each request reports that it was aborted.
            m_Running.clear();
        }
        curl_multi_poll(m_Multi.get(), nullptr, 0, m_Running.empty() ? kIdlePollMilliseconds : kBusyPollMilliseconds,
                        nullptr);
    }
    m_Running.clear();
}

void WebClient::AdmitNew() {
    std::vector<std::shared_ptr<WebTransfer>> transfers;
    {
        const std::lock_guard lock(m_Lock);
        transfers.swap(m_New);
    }
    if (transfers.empty()) return;

    // An aborted download removes its file, which a new one may be about to write.
    Sweep();
    DropSpoiledConnections();
    for (std::shared_ptr<WebTransfer>& transfer : transfers)
        if (!transfer->done)
            m_Running.emplace_back(std::make_unique<Exchange>(m_Multi.get(), std::move(transfer), *m_Clock, m_Sockets))
                ->Begin();
}

void WebClient::DropSpoiledConnections() {
    // The sockets of the transfers under way are those that libcurl waits on. It cannot name one past the set's size,
    // which is then left alone.
    fd_set reading, writing, failing;
    FD_ZERO(&reading);
    FD_ZERO(&writing);
    FD_ZERO(&failing);
    int highest = -1;
    if (curl_multi_fdset(m_Multi.get(), &reading, &writing, &failing, &highest) != CURLM_OK) return;
    for (const int socket : m_Sockets) {
        if (socket >= FD_SETSIZE || FD_ISSET(socket, &reading) || FD_ISSET(socket, &writing)) continue;
        pollfd waiting{.fd = socket, .events = POLLIN};
        // libcurl then finds it closed, and connects afresh.
        if (poll(&waiting, 1, 0) > 0) shutdown(socket, SHUT_RDWR);
    }
}

void WebClient::FinishCompleted() {
    int left = 0;
    while (const CURLMsg* message = curl_multi_info_read(m_Multi.get(), &left)) {
        // An exchange that tries afresh takes its handle out of the multi, and the message with it.
        const CURL* const easy = message->easy_handle;
        const CURLcode result = message->data.result;
        for (const auto& exchange : m_Running)
            if (exchange->Runs(easy)) exchange->Complete(result);
    }
}

void WebClient::Sweep() {
    const double now = m_Clock->Monotonic();
    for (const auto& exchange : m_Running) {
        const WebTransfer& transfer = exchange->Transfer();
        if (transfer.done) continue;
        if (transfer.deadline && now >= *transfer.deadline)
            exchange->Fail(WebResult::NetworkError,
                           fmt::format("the time limit of {} s has passed", transfer.options.timeLimit));
        else if (std::optional<std::string> stall = exchange->Stall(now))
            exchange->Fail(WebResult::NetworkError, std::move(*stall));
    }
    std::erase_if(m_Running, [](const auto& exchange) { return exchange->Transfer().done.load(); });
}

}  // namespace adit::engine::detail
