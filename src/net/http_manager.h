#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/callback.h"
#include "core/singleton.h"
#include "engine/web_request.h"

namespace adit::net {

/// A web request in the queue, and what answers it.
class IHttpRequest {
public:
    virtual ~IHttpRequest() = default;

    virtual bool IsDone() const = 0;

    /// Calls the callback once, with what the request brought.
    virtual void DoResponseHandler() = 0;

    /// Aborts the request if it is still under way, and lets its buffers go. The callback is not called.
    virtual void Dispose() = 0;
};

/// The queue of the scripts' web requests. Each starts at once, and is answered from a later Tick(), in queue order.
/// A callback gets the HTTP status, or 0 when no answer came. For the main thread.
class HttpManager : public core::Singleton<HttpManager> {
public:
    static constexpr int32_t WEB_REQUEST_TIMEOUT = 30;

    /// After a failure there is no text.
    using TextHandler = base::Callback<void(int32_t status, std::optional<std::string> text)>;

    /// After a failure the body is empty.
    using BytesHandler = base::Callback<void(int32_t status, std::string protoName, base::Bytes body)>;

    /// After a failure there are no headers.
    using HeadersHandler = base::Callback<void(int32_t status, std::optional<engine::WebHeaders> headers)>;

    using Form = std::vector<std::pair<std::string, std::string>>;

    /// This one has no time limit.
    void Post(std::string url, std::string json, TextHandler handler);
    void Post(std::string url, const Form& form, TextHandler handler);

    /// `protoName` is only handed back.
    void PostBytes(std::string url, std::string protoName, base::Bytes body, BytesHandler handler);

    void Get(std::string url, TextHandler handler);
    void Get(std::string url, int32_t timeout, TextHandler handler);

    /// Sends a GET, and answers with the headers alone.
    void Head(std::string url, int32_t timeout, HeadersHandler handler);

    /// A callback's failure goes to the caller, and the other finished requests wait for the next call.
    void Tick();

    /// Aborts every request, and none is answered. A callback may call this.
    void DisposeAll();

private:
    /// An answered request leaves a gap until the walk is over, so nothing moves while callbacks run.
    std::vector<std::unique_ptr<IHttpRequest>> m_RequestList;
};

}  // namespace adit::net
