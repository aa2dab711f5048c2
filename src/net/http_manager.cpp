/*
 * Starts each web request as it is queued and hands the outcome to its callback from Tick(). The
 * queueing methods differ in the options they fill in and in the request class that wraps the
 * callback. Tick() polls the list, and the request class turns the platform's result into the
 * callback's arguments. Callbacks may come back into the manager, so the list is walked by index
 * and an answered slot stays null until the walk ends.
 */
#include "net/http_manager.h"

#include "base/log.h"

namespace adit::net {
namespace {

using engine::WebRequest;

void LogFailureKind(const WebRequest& request) {
    // The second flag is only the negation of the first, so every failure other than an HTTP error
    // is logged as a network error.
    const bool isHttpError = request.Result() == engine::WebResult::HttpError;
    base::Log::Info("_request.responseCode : {} isHttpError: {} isNetworkError： {}", request.Status(),
                    isHttpError ? "True" : "False", isHttpError ? "False" : "True");
}

/// What the three kinds share: the platform's request and the script's callback.
template <class Handler>
class HttpRequest : public IHttpRequest {
public:
    // The request is sent in the initializer, so it is already under way when it enters the list.
    HttpRequest(engine::WebRequestOptions options, Handler handler)
        : m_Request(WebRequest::Send(std::move(options))), m_Handler(std::move(handler)) {}

    // False after Dispose() too, so a disposed request is never taken for a finished one.
    bool IsDone() const final { return m_Request && m_Request->IsDone(); }
    void Dispose() final { m_Request.reset(); }

protected:
    std::optional<WebRequest> m_Request;
    Handler m_Handler;
};

/// Answers with the text of the body.
class GetPost_HttpRequest final : public HttpRequest<HttpManager::TextHandler> {
public:
    using HttpRequest::HttpRequest;

    void DoResponseHandler() override {
        const WebRequest& request = *m_Request;
        // The request was taken out of the list before this call, so the reference stays valid
        // even if the callback calls DisposeAll(). If the callback throws, the log line below is
        // skipped.
        if (m_Handler) m_Handler(request.Status(), request.Succeeded() ? std::optional(request.Body()) : std::nullopt);
        if (!request.Succeeded())
            base::Log::Error("{} {}: {}", request.Url(), ToString(request.Result()), request.Error());
    }
};

/// Answers with the bytes of the body, and the name that the caller gave.
class PostBytes_HttpRequest final : public HttpRequest<HttpManager::BytesHandler> {
public:
    PostBytes_HttpRequest(engine::WebRequestOptions options, std::string protoName, HttpManager::BytesHandler handler)
        : HttpRequest(std::move(options), std::move(handler)), m_ProtoName(std::move(protoName)) {}

    void DoResponseHandler() override {
        const WebRequest& request = *m_Request;
        if (!request.Succeeded()) LogFailureKind(request);
        // A failure and an empty answer both give an empty body, so the callback has to tell them
        // apart by the status.
        if (m_Handler) m_Handler(request.Status(), m_ProtoName, request.Succeeded() ? request.Body() : "");
    }

private:
    std::string m_ProtoName;
};

/// Answers with the headers of the answer.
class Head_HttpRequest final : public HttpRequest<HttpManager::HeadersHandler> {
public:
    using HttpRequest::HttpRequest;

    void DoResponseHandler() override {
        const WebRequest& request = *m_Request;
        if (m_Handler)
            m_Handler(request.Status(), request.Succeeded() ? std::optional(request.Headers()) : std::nullopt);
        if (!request.Succeeded()) LogFailureKind(request);
    }
};

}  // namespace

void HttpManager::Post(std::string url, std::string json, TextHandler handler) {
    m_RequestList.push_back(std::make_unique<GetPost_HttpRequest>(
        engine::WebRequestOptions{.url = std::move(url),
                                  .body = std::move(json),
                                  .headers = {{"Content-Type", "application/json;charset=utf-8"}}},
        std::move(handler)));
}

void HttpManager::Post(std::string url, const Form& form, TextHandler handler) {
    std::string body;
    // The pairs a=1 and b=2 give "a=1&b=2". After the first pair the body holds at least a "=", so
    // every later pair gets its separator even when names and values are empty.
    for (const auto& [name, value] : form)
        body += fmt::format("{}{}={}", body.empty() ? "" : "&", base::PercentEncode(name), base::PercentEncode(value));
    m_RequestList.push_back(std::make_unique<GetPost_HttpRequest>(
        engine::WebRequestOptions{.url = std::move(url),
                                  .body = std::move(body),
                                  .headers = {{"Content-Type", "application/x-www-form-urlencoded"}},
                                  .timeLimit = WEB_REQUEST_TIMEOUT},
        std::move(handler)));
}

void HttpManager::PostBytes(std::string url, std::string protoName, base::Bytes body, BytesHandler handler) {
    m_RequestList.push_back(std::make_unique<PostBytes_HttpRequest>(
        engine::WebRequestOptions{.url = std::move(url), .body = std::move(body), .timeLimit = WEB_REQUEST_TIMEOUT},
        std::move(protoName), std::move(handler)));
}

void HttpManager::Get(std::string url, TextHandler handler) {
    Get(std::move(url), WEB_REQUEST_TIMEOUT, std::move(handler));
}

void HttpManager::Get(std::string url, int32_t timeout, TextHandler handler) {
    // The cast is spelled out because braces refuse an implicit conversion from a runtime integer
    // to floating point.
    m_RequestList.push_back(std::make_unique<GetPost_HttpRequest>(
        engine::WebRequestOptions{.url = std::move(url), .timeLimit = static_cast<double>(timeout)},
        std::move(handler)));
}

void HttpManager::Head(std::string url, int32_t timeout, HeadersHandler handler) {
    m_RequestList.push_back(std::make_unique<Head_HttpRequest>(
        engine::WebRequestOptions{.url = std::move(url), .timeLimit = static_cast<double>(timeout)},
        std::move(handler)));
}

void HttpManager::Tick() {
    // A callback may add to the list or empty it, so the request being answered is taken out of it first.
    for (size_t i = 0; i < m_RequestList.size(); ++i) {
        // A null slot was answered earlier in this walk, or in a previous one that a throwing
        // callback cut short before the gaps were erased.
        if (!m_RequestList[i] || !m_RequestList[i]->IsDone()) continue;
        const std::unique_ptr<IHttpRequest> answered = std::move(m_RequestList[i]);
        // If this throws, `answered` still destroys the request during unwinding, and its null
        // slot is skipped next time.
        answered->DoResponseHandler();
        answered->Dispose();
    }
    std::erase_if(m_RequestList, [](const std::unique_ptr<IHttpRequest>& request) { return !request; });
}

void HttpManager::DisposeAll() {
    // The member is emptied before anything is aborted. When a callback calls this from within
    // Tick(), the walk then finds a size of 0 and ends, unless the callback has queued more.
    const std::vector<std::unique_ptr<IHttpRequest>> disposed = std::exchange(m_RequestList, {});
    for (const auto& request : disposed)
        if (request) request->Dispose();
}

}  // namespace adit::net
