#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/clock.h"
#include "engine/web_request.h"

namespace adit::engine::detail {

struct WebOutcome {
    WebResult result = WebResult::Pending;
    std::string error;
    int32_t status = 0;
    base::Bytes body;
    WebHeaders headers;
    uint64_t sent = 0;
};

/// What a WebRequest shares with the thread that serves it.
struct WebTransfer {
    explicit WebTransfer(WebRequestOptions options) : options(std::move(options)) {}

    /// Only the first outcome counts. True when this was it.
    bool Finish(WebOutcome result);

    /// An empty one until the transfer is done.
    const WebOutcome& Outcome() const { return done ? outcome : pending; }

    const WebRequestOptions options;
    std::optional<double> deadline;
    std::atomic<uint64_t> received = 0;
    std::atomic<uint64_t> expected = 0;

    std::mutex lock;
    std::condition_variable finished;
    std::atomic<bool> done = false;

private:
    const WebOutcome pending;
    WebOutcome outcome;
};

/// The thread that runs every HTTP transfer, and the connections that they share. The first request starts it.
class WebClient {
public:
    WebClient();
    ~WebClient();

    void Start(std::shared_ptr<WebTransfer> transfer);

    /// Has the thread let go of the transfers that were finished from outside.
    void Wake();

private:
    class Exchange;

    void Run();

    /// Fails the transfers whose time is up, and drops all that are done.
    void Sweep();

    void AdmitNew();
    void FinishCompleted();

    /// Closes each connection that waits for its next request and yet has bytes to read, or has been closed, so that
    /// no request reads what a server sent past the end of an earlier answer.
    void DropSpoiledConnections();

    const std::shared_ptr<const Clock> m_Clock;

    /// Every socket that the transfers have open, in use or kept for the next request. It outlives the connections.
    std::set<int> m_Sockets;
    std::unique_ptr<void, void (*)(void*)> m_Multi;
    std::vector<std::unique_ptr<Exchange>> m_Running;

    std::mutex m_Lock;
    std::vector<std::shared_ptr<WebTransfer>> m_New;
    std::atomic<bool> m_Stopping = false;
    std::thread m_Thread;
};

}  // namespace adit::engine::detail
