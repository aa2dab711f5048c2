#include "net/http_manager.h"

#include "base/log.h"

namespace adit::net {
namespace {

using engine::WebRequest;

void LogFailureKind(const WebRequest& request) {
    const bool isHttpError = request.Result() == engine::WebResult::HttpError;
    base::Log::Info("_request.responseCode : {} isHttpError: {} isNetworkError： {}", request.Status(),
                    isHttpError ? "True" : "False", isHttpError ? "False" : "True");
}

auto RespondWithText(HttpManager::TextHandler handler) {
    return [handler = std::move(handler)](const WebRequest& request) {
        if (handler) handler(request.Status(), request.Succeeded() ? std::optional(request.Body()) : std::nullopt);
        if (!request.Succeeded())
            base::Log::Error("{} {}: {}", request.Url(), ToString(request.Result()), request.Error());
    };
}

}  // namespace

void HttpManager::Post(std::string url, std::string json, TextHandler handler) {
    Enqueue({.url = std::move(url),
             .body = std::move(json),
             .headers = {{"Content-Type", "application/json;charset=utf-8"}}},
            RespondWithText(std::move(handler)));
}

void HttpManager::Post(std::string url, const Form& form, TextHandler handler) {
    std::string body;
    for (const auto& [name, value] : form)
        body += fmt::format("{}{}={}", body.empty() ? "" : "&", base::PercentEncode(name), base::PercentEncode(value));
    Enqueue({.url = std::move(url),
             .body = std::move(body),
             .headers = {{"Content-Type", "application/x-www-form-urlencoded"}},
             .timeLimit = WEB_REQUEST_TIMEOUT},
            RespondWithText(std::move(handler)));
}

void HttpManager::PostBytes(std::string url, std::string protoName, base::Bytes body, BytesHandler handler) {
    Enqueue({.url = std::move(url), .body = std::move(body), .timeLimit = WEB_REQUEST_TIMEOUT},
            [protoName = std::move(protoName), handler = std::move(handler)](const WebRequest& request) {
                if (!request.Succeeded()) LogFailureKind(request);
                if (handler) handler(request.Status(), protoName, request.Succeeded() ? request.Body() : "");
            });
}

void HttpManager::Get(std::string url, TextHandler handler) {
    Get(std::move(url), WEB_REQUEST_TIMEOUT, std::move(handler));
}

void HttpManager::Get(std::string url, int32_t timeout, TextHandler handler) {
    Enqueue({.url = std::move(url), .timeLimit = static_cast<double>(timeout)}, RespondWithText(std::move(handler)));
}

void HttpManager::Head(std::string url, int32_t timeout, HeadersHandler handler) {
    Enqueue({.url = std::move(url), .timeLimit = static_cast<double>(timeout)},
            [handler = std::move(handler)](const WebRequest& request) {
                if (handler)
                    handler(request.Status(), request.Succeeded() ? std::optional(request.Headers()) : std::nullopt);
                if (!request.Succeeded()) LogFailureKind(request);
            });
}

void HttpManager::Enqueue(engine::WebRequestOptions options, Responder respond) {
    m_Requests.emplace_back(Queued{WebRequest::Send(std::move(options)), std::move(respond)});
}

void HttpManager::Tick() {
    // A callback may add to the list or empty it.
    for (size_t i = 0; i < m_Requests.size(); ++i) {
        if (!m_Requests[i] || !m_Requests[i]->request.IsDone()) continue;
        const std::optional<Queued> answered = std::exchange(m_Requests[i], std::nullopt);
        answered->respond(answered->request);
    }
    std::erase_if(m_Requests, [](const std::optional<Queued>& queued) { return !queued; });
}

}  // namespace adit::net
