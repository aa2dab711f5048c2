/*
 * Starts web transfers and reads of packaged files, and reports how they ended. Each request
 * shares one transfer record with whoever carries it out: the web client after Send, a worker job
 * after GetPackaged. A packaged read and an abort both end through the record's Finish, and the
 * accessors read the outcome back from the same record.
 */
#include "engine/web_request.h"

#include <algorithm>

#include "base/error.h"
#include "base/file.h"
#include "engine/application.h"
#include "engine/web_client.h"
#include "engine/workers.h"

namespace adit::engine {
namespace {

detail::WebOutcome ReadPackaged(const std::filesystem::path& path) {
    const std::filesystem::path normal = path.lexically_normal();
    try {
        // The path is normalised first, so that ".." steps are resolved before the comparison:
        // with a root of /a/s, /a/s/../x becomes /a/x and its relative form is ../x.
        if (!base::StaysInside(normal.lexically_relative(Application::Instance().StreamingAssetsPath()).string()))
            throw base::Error("{} is not in the package's streaming assets", path.string());
        // No server takes part, so the status is filled in to look like an ordinary HTTP success.
        return {.result = WebResult::Success, .status = 200, .body = base::ReadFile(normal)};
    } catch (const std::exception& failure) {
        return {WebResult::FileError, failure.what()};
    }
}

bool IsQuitting() {
    const Workers* workers = base::FindStatic<Workers>();
    return workers && workers->IsStopping();
}

}  // namespace

std::string_view ToString(WebResult result) {
    constexpr std::string_view kNames[] = {"Pending", "Success", "NetworkError", "HttpError", "FileError"};
    // Indexed by the enum's value, so the names must stay in the order of WebResult.
    return kNames[static_cast<size_t>(result)];
}

WebRequest WebRequest::Send(WebRequestOptions options) {
    auto transfer = std::make_shared<detail::WebTransfer>(std::move(options));
    base::Static<detail::WebClient>().Start(transfer);
    return WebRequest(std::move(transfer));
}

WebRequest WebRequest::Get(std::string url, double timeLimit) {
    return Send({.url = std::move(url), .timeLimit = timeLimit});
}

WebRequest WebRequest::GetPackaged(const std::filesystem::path& path) {
    auto transfer = std::make_shared<detail::WebTransfer>(WebRequestOptions{.url = path.string()});
    // The job holds its own share of the transfer, which therefore outlives a request that is
    // dropped early.
    Workers::Instance().Post([transfer] { transfer->Finish(ReadPackaged(transfer->options.url)); });
    return WebRequest(std::move(transfer));
}

WebRequest::~WebRequest() {
    // A moved-from request has no transfer, and Abort would dereference it.
    if (m_Transfer) Abort();
}

void WebRequest::Abort() {
    if (IsDone() || !m_Transfer->Finish({WebResult::NetworkError, "the request was aborted"})) return;
    if (auto* client = base::FindStatic<detail::WebClient>()) client->Wake();
}

void WebRequest::Wait(const std::function<bool()>& goOn) {
    while (!IsDone()) {
        // Asked before each wait of at most 10 ms, while the lock is not held.
        if (IsQuitting() || (goOn && !goOn())) return Abort();
        std::unique_lock lock(m_Transfer->lock);
        m_Transfer->finished.wait_for(lock, std::chrono::milliseconds(10), [this] { return IsDone(); });
    }
}

WebResult WebRequest::Result() const {
    return m_Transfer->Outcome().result;
}

const std::string& WebRequest::Url() const {
    return m_Transfer->options.url;
}

float WebRequest::Progress() const {
    if (Succeeded()) return 1;
    const auto expected = static_cast<double>(m_Transfer->expected);
    // 50 of 200 bytes gives 0.25; more bytes than expected are capped at 1.
    return expected > 0 ? static_cast<float>(std::min(static_cast<double>(ReceivedBytes()) / expected, 1.0)) : 0;
}

uint64_t WebRequest::ReceivedBytes() const {
    return m_Transfer->received;
}

int32_t WebRequest::Status() const {
    return m_Transfer->Outcome().status;
}

uint64_t WebRequest::SentBytes() const {
    return m_Transfer->Outcome().sent;
}

const base::Bytes& WebRequest::Body() const {
    return m_Transfer->Outcome().body;
}

const WebHeaders& WebRequest::Headers() const {
    return m_Transfer->Outcome().headers;
}

const std::string& WebRequest::Error() const {
    return m_Transfer->Outcome().error;
}

}  // namespace adit::engine
