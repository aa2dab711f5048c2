#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/bytes.h"
#include "engine/routine.h"

namespace adit::engine {

enum class WebResult {
    Pending,
    Success,

    /// No whole answer: a bad address, no connection, the time limit, a body that is cut short or too long.
    NetworkError,

    /// The server answered with a status other than 2xx.
    HttpError,

    /// A local file could not be read or written.
    FileError,
};

std::string_view ToString(WebResult result);

using WebHeaders = std::map<std::string, std::string>;

/// What a web request asks for, how long it may take, and where its answer goes.
struct WebRequestOptions {
    /// HTTP or HTTPS, and so is every redirect. Anything else fails the request.
    std::string url;

    /// With a body, even an empty one, the request is a POST. Its type is application/octet-stream unless a header
    /// says otherwise.
    std::optional<base::Bytes> body;
    WebHeaders headers;

    /// Seconds on the engine's real-time clock, for the whole request. 0 or less for no limit.
    double timeLimit = 0;

    /// Seconds on the same clock in which nothing at all arrives, after which the request fails. 0 or less for no
    /// limit. Unlike the time limit, it never ends a request that is still receiving.
    double stallLimit = 0;

    /// With a stall limit: fewer bytes a second than this, on average over the stall limit's seconds, fail the request
    /// as well, so that a line that drips ends as one that has stopped. 0 for no such limit.
    uint64_t leastRate = 0;

    /// When set, the answer's body goes into this file and not into memory. Its folder is created, and a request that
    /// fails or is aborted leaves no file.
    std::filesystem::path file;

    /// With a file: what the file holds already is the body's beginning, and the server is asked for the rest. When it
    /// sends the whole body instead, the file starts again. A request that is cut off, stalls or is aborted keeps what
    /// it has received, for the next to go on from; one that the server refuses, or answers with another part than the
    /// one asked for, leaves no file.
    bool resume = false;

    /// Called once the request has ended, however it ended, on whichever thread ended it. It must not block, nor touch
    /// the request.
    std::function<void()> onDone;

    /// A body that grows past this fails the request; a resumed one counts what the file held. 0 stands for 256 MiB in
    /// memory, and for no limit in a file.
    uint64_t maxBodySize = 0;
};

namespace detail {
struct WebTransfer;
}

/// A web request under way, or its outcome. It starts when it is made and is aborted when it is dropped. A failure is
/// never thrown: it is the result. A routine awaits it; any thread may make one and ask it.
class WebRequest final : public Waitable {
public:
    static WebRequest Send(WebRequestOptions options);
    static WebRequest Get(std::string url, double timeLimit = 0);

    /// Reads a file of the package, off the calling thread. One outside the streaming-assets folder fails.
    static WebRequest GetPackaged(const std::filesystem::path& path);

    WebRequest(WebRequest&& other) noexcept : m_Transfer(std::move(other.m_Transfer)) {}
    WebRequest& operator=(WebRequest other) noexcept {
        std::swap(m_Transfer, other.m_Transfer);
        return *this;
    }
    ~WebRequest() override;

    bool KeepWaiting() const override { return !IsDone(); }
    bool IsDone() const { return Result() != WebResult::Pending; }
    bool Succeeded() const { return Result() == WebResult::Success; }
    WebResult Result() const;

    /// For worker threads: blocks until the request is done. Every few milliseconds it asks `goOn`, if given; when that
    /// says no, or the application quits, the request is aborted.
    void Wait(const std::function<bool()>& goOn = {});

    /// Ends a pending request at once, as a network error.
    void Abort();

    const std::string& Url() const;

    /// From 0 to 1. It stays 0 while the body's length is unknown.
    float Progress() const;

    /// Of the body, with what a resumed file held before.
    uint64_t ReceivedBytes() const;

    // These are empty until the request is done.

    /// The HTTP status, or 0 when none came.
    int32_t Status() const;

    /// How much of the request's own body went out.
    uint64_t SentBytes() const;

    /// After an HTTP error too.
    const base::Bytes& Body() const;

    /// Those of the last answer, when there were redirects. The values of a repeated name are joined by ", ".
    const WebHeaders& Headers() const;

    /// Empty after a success.
    const std::string& Error() const;

private:
    explicit WebRequest(std::shared_ptr<detail::WebTransfer> transfer) : m_Transfer(std::move(transfer)) {}

    std::shared_ptr<detail::WebTransfer> m_Transfer;
};

}  // namespace adit::engine
