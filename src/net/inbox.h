#pragma once

#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "net/net_tcp_client.h"

namespace adit::net {

/// A frame, or a notice that a session queued for itself.
struct NetMsg {
    uint16_t id;

    /// Nothing for the outcome of a web request.
    std::optional<ConnectionId> connection;
    std::span<char> body;
};

/// A session's received messages: any thread pushes, and the main thread takes them in the same order. Its two queues
/// are swapped and reused, so a message costs one copy and no allocation.
class Inbox {
public:
    void Push(uint16_t id, std::optional<ConnectionId> connection, base::BytesView body);

    /// Hands over, each once, the messages pushed so far. When `take` throws, the rest come first the next time.
    template <class Take>
    void Drain(Take&& take) {
        while (HasNext()) take(Next());
        Swap();
        while (HasNext()) take(Next());
    }

private:
    struct Entry {
        uint16_t id;
        std::optional<ConnectionId> connection;
        size_t offset;
        size_t size;
    };

    struct Queue {
        std::vector<Entry> entries;
        base::Bytes bodies;
    };

    bool HasNext() const { return m_Next < m_Draining.entries.size(); }
    NetMsg Next();
    void Swap();

    std::mutex m_Lock;
    Queue m_Filling;
    // The reading thread's own, on a line of their own, which each push would otherwise take from it.
    alignas(64) Queue m_Draining;
    size_t m_Next = 0;
};

}  // namespace adit::net
