#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "net/frame.h"

namespace adit::serve {

/// One client of a FrameServer. Only for the server's thread.
class Client {
public:
    virtual ~Client() = default;

    virtual void Send(uint16_t id, base::BytesView body = {}) = 0;

    /// The player who logged in on this connection, or 0.
    uint32_t player = 0;
};

/// A TCP server on loopback that speaks the sessions' frames and cipher, for as long as it lives. It greets each client
/// with a fresh key. IPv4, and IPv6 on the same port where the machine has it.
class FrameServer {
public:
    /// Gets every frame, deciphered, on the server's one thread. When it throws, that client is disconnected.
    using Handler = std::function<void(FrameServer&, Client&, net::Frame)>;

    /// Port 0 takes a free one. A port that is taken is an error.
    FrameServer(uint16_t port, Handler handler);
    ~FrameServer();

    uint16_t Port() const { return m_Port; }

    /// For the handler: sends to every client that has logged in.
    void Broadcast(uint16_t id, base::BytesView body);

private:
    class Connection;
    struct Loop;

    Handler m_Handler;
    uint16_t m_Port = 0;
    std::unique_ptr<Loop> m_Loop;
};

}  // namespace adit::serve
