#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "base/event.h"
#include "net/frame.h"

namespace adit::net {

enum class ConnectResult { Connected, Failed, NotConnected };

/// Numbers a transport's connections, from 1.
using ConnectionId = uint64_t;

/// The framed byte transport under a session: one TCP connection at a time, served by a thread that starts with the
/// first. Its operations are for one thread, and never throw.
///
/// The events are raised on the transport's thread with no lock held, so subscribe before the first Connect(). They
/// come in order, and all those of one connection before any of the next.
class NetTcpClient {
public:
    /// The socket's own buffers, and what a connection's frames may fill: one frame, or the frames waiting to be sent.
    static constexpr size_t recvBufferSize = kMaxFrameSize;
    static constexpr size_t sendBufferSize = kMaxFrameSize;

    NetTcpClient();
    ~NetTcpClient();

    /// Once for each attempt that was not given up first.
    base::Event<ConnectionId, ConnectResult> OnConnectEvent;

    /// The body lies in the receive buffer: copy it. A subscriber's failure ends the connection.
    base::Event<ConnectionId, Frame> OnDataRecevieEvent;

    /// Once for each connection that was up, unless a newer one has taken its place.
    base::Event<ConnectionId> OnDisconnectEvent;

    /// Resolves the host, which blocks, and starts to connect: over IPv6 when the host holds a ':', else over IPv4. An
    /// earlier attempt is given up. False while a connection is up, and when the start fails, which is logged.
    bool Connect(const std::string& host, int32_t port);

    /// Resets the connection, or gives the attempt up. What is not yet written is lost.
    void Close();

    /// Queues a frame. False when no connection is up, or when it would make more than sendBufferSize bytes wait behind
    /// the running write.
    bool Send(uint16_t id, base::BytesView body);

    /// The connection that the last successful Connect() started.
    ConnectionId Latest() const { return m_Latest; }

private:
    struct Thread;
    class Connection;

    std::unique_ptr<Thread> m_Thread;
    ConnectionId m_Latest = 0;

    /// Guards m_Current, and the state and send buffers of every connection.
    std::mutex m_Lock;
    std::shared_ptr<Connection> m_Current;
};

}  // namespace adit::net
