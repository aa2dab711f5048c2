/*
 * Runs TCP connections on one asio thread. Connect() resolves the host on the caller's thread and
 * posts the first step; from there each completion handler starts the next. The addresses are
 * tried in turn, then a read loop raises the frames while a write loop runs whenever something is
 * queued. The state and the send buffers are shared with the caller under m_Lock, and events are
 * raised after it is released.
 */
#include "net/net_tcp_client.h"

#include <algorithm>
#include <deque>
#include <thread>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>

#include "base/log.h"

namespace adit::net {
namespace {

using asio::ip::tcp;
using Endpoints = std::deque<tcp::endpoint>;

constexpr size_t kFirstReadSize = 4;

Endpoints Resolve(asio::io_context& context, std::string host, int32_t port) {
    if (port < 1 || port > 65535) throw base::Error("the port is not between 1 and 65535");
    // An IPv6 literal loses its brackets, and the colons left in it choose the family below. A
    // bare "[]" becomes empty and is refused.
    if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
    if (host.empty()) throw base::Error("the host is empty");

    const tcp family = host.find(':') == std::string::npos ? tcp::v4() : tcp::v6();
    tcp::resolver resolver(context);
    Endpoints endpoints;
    for (const auto& entry : resolver.resolve(family, host, std::to_string(port), tcp::resolver::numeric_service))
        endpoints.push_back(entry.endpoint());
    if (endpoints.empty()) throw base::Error("the host has no address");
    return endpoints;
}

void LogFailure(std::string_view doing, const std::error_code& error) {
    base::Log::Exception(base::Error(error.message()), doing);
}

}  // namespace

struct NetTcpClient::Thread {
    ~Thread() {
        // Without this run() would never return. The join then waits for the pending operations,
        // so the connections have to be closed before.
        work.reset();
        thread.join();
    }

    asio::io_context context{1};
    asio::executor_work_guard<asio::io_context::executor_type> work{context.get_executor()};
    // Declared last, so the context and its work guard exist before the thread uses them. An
    // exception that escapes a handler makes the loop enter run() again; a normal return ends the
    // thread.
    std::thread thread{[this] {
        while (!base::Guarded([this] { context.run(); })) {
        }
    }};
};

/// One socket with its buffers, kept alive by its pending operations. The public methods need the client's lock held;
/// the private ones, and so every use of the socket, run on the transport's thread.
class NetTcpClient::Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(NetTcpClient& client, ConnectionId id, Endpoints endpoints)
        : m_Client(client), m_Id(id), m_Endpoints(std::move(endpoints)), m_Socket(client.m_Thread->context) {}

    bool IsUp() const { return m_State == State::Up; }

    void Start() { Post(&Connection::ConnectToNext); }

    void Close() {
        // The state changes at once, so Send() refuses from here on, while the socket is closed
        // later on its own thread. A second call posts nothing.
        if (std::exchange(m_State, State::Closed) != State::Closed) Post(&Connection::CloseSocket);
    }

    bool Send(uint16_t id, base::BytesView body) {
        // With nothing waiting, a body of 524,282 bytes just fits: with its 6 bytes of header it
        // makes 524,288.
        if (!IsUp() || m_Waiting.size() + kFrameHeaderSize + body.size() > sendBufferSize) return false;
        AppendFrame(m_Waiting, id, body);
        // With no write running, the frame moves over and a write starts. Otherwise it stays
        // behind for OnWritten(), because a buffer that asio is sending must not grow or move.
        if (m_Writing.empty()) {
            m_Writing.swap(m_Waiting);
            Post(&Connection::Write);
        }
        return true;
    }

private:
    enum class State { Connecting, Up, Closed };

    void Post(void (Connection::*step)()) {
        asio::post(m_Socket.get_executor(), [self = shared_from_this(), step] { (*self.*step)(); });
    }

    void ConnectToNext() {
        // Never empty here: Resolve() returns at least one address, and OnConnected() comes back
        // only while some are left.
        const tcp::endpoint endpoint = m_Endpoints.front();
        m_Endpoints.pop_front();
        try {
            Open(endpoint.protocol());
        } catch (const std::system_error& failure) {
            // An address whose socket can't be opened counts as a failed attempt, so the next one
            // still gets its turn.
            return OnConnected(failure.code());
        }
        m_Socket.async_connect(endpoint,
                               [self = shared_from_this()](std::error_code error) { self->OnConnected(error); });
    }

    void Open(const tcp& family) {
        m_Socket.open(family);
        m_Socket.set_option(tcp::socket::receive_buffer_size(recvBufferSize));
        m_Socket.set_option(tcp::socket::send_buffer_size(sendBufferSize));
        m_Socket.set_option(tcp::no_delay(true));
        // With a linger time of zero, closing drops unsent bytes and resets the connection.
        m_Socket.set_option(tcp::socket::linger(true, 0));
    }

    void OnConnected(std::error_code error) {
        ConnectResult result = ConnectResult::Failed;
        if (!error) {
            // Asks for the peer although the connect reported success; a socket without one counts
            // as NotConnected.
            m_Socket.remote_endpoint(error);
            result = error ? ConnectResult::NotConnected : ConnectResult::Connected;
        }
        // The same socket object is opened again for the next address, so it has to be closed
        // first.
        if (error) CloseSocket();

        const bool again = error && !m_Endpoints.empty();
        {
            const std::lock_guard lock(m_Client.m_Lock);
            // Close() came first: the attempt ends without an event.
            if (m_State == State::Closed) return;
            if (!again) m_State = error ? State::Closed : State::Up;
        }
        if (again) return ConnectToNext();

        // Failures of earlier addresses pass silently; the last one is logged and reported.
        if (result == ConnectResult::Failed) LogFailure("Connecting", error);
        m_Client.OnConnectEvent.RaiseGuarded(m_Id, result);
        // Reading starts after the event, so no frame can overtake the connect result.
        if (!error) Read();
    }

    void Read() {
        // The first read of a connection asks for a few bytes only, so no header ever arrives whole in it.
        const size_t limit = std::exchange(m_FirstRead, false) ? kFirstReadSize : recvBufferSize;
        // Never empty: Next() leaves less than one whole frame behind, and no frame is larger than
        // the buffer.
        const std::span<char> space = m_Reader.Space();
        m_Socket.async_read_some(
            asio::buffer(space.data(), std::min(space.size(), limit)),
            [self = shared_from_this()](std::error_code error, size_t count) { self->OnRead(error, count); });
    }

    void OnRead(std::error_code error, size_t count) {
        if (!m_Socket.is_open() || error == asio::error::eof) return Shutdown();
        if (error) {
            LogFailure("Receiving", error);
            return Shutdown();
        }

        m_Reader.Received(count);
        // Both an oversized header and a throwing subscriber end up here as false. All frames are
        // delivered before Read() moves the buffer under them.
        const bool delivered = base::Guarded([this] {
            while (const std::optional<Frame> frame = m_Reader.Next()) m_Client.OnDataRecevieEvent.Raise(m_Id, *frame);
        });
        delivered ? Read() : Shutdown();
    }

    void Write() {
        asio::async_write(m_Socket, asio::buffer(m_Writing),
                          [self = shared_from_this()](std::error_code error, size_t) { self->OnWritten(error); });
    }

    void OnWritten(std::error_code error) {
        if (!m_Socket.is_open()) return;
        if (error) {
            // The read then ends the connection, after it has delivered what the peer sent before it went.
            LogFailure("Sending", error);
            m_Socket.shutdown(tcp::socket::shutdown_both, error);
            return;
        }

        {
            const std::lock_guard lock(m_Client.m_Lock);
            m_Writing.clear();
            m_Writing.swap(m_Waiting);
            // Decided under the lock, so a frame queued at this moment is either sent by the next
            // write or finds m_Writing empty and starts one itself.
            if (m_Writing.empty()) return;
        }
        Write();
    }

    void Shutdown() {
        CloseSocket();
        {
            const std::lock_guard lock(m_Client.m_Lock);
            m_State = State::Closed;
            // A connection that Connect() or the destructor has dropped is no longer the current
            // one and ends silently. The running handler's reference keeps this object alive past
            // the reset.
            if (m_Client.m_Current.get() != this) return;
            m_Client.m_Current.reset();
        }
        m_Client.OnDisconnectEvent.RaiseGuarded(m_Id);
    }

    void CloseSocket() {
        std::error_code ignored;
        m_Socket.close(ignored);
    }

    NetTcpClient& m_Client;
    const ConnectionId m_Id;
    Endpoints m_Endpoints;
    tcp::socket m_Socket;
    FrameReader m_Reader;
    bool m_FirstRead = true;

    State m_State = State::Connecting;

    /// While it is not empty a write is running, and nobody changes it.
    base::Bytes m_Writing;
    base::Bytes m_Waiting;
};

NetTcpClient::NetTcpClient() = default;

NetTcpClient::~NetTcpClient() {
    Close();
    {
        const std::lock_guard lock(m_Lock);
        m_Current.reset();
    }
    // Joined here and not by the member's own destruction, which would come after that of m_Lock,
    // while the last handlers still lock it.
    m_Thread.reset();
}

bool NetTcpClient::Connect(const std::string& host, int32_t port) {
    {
        const std::lock_guard lock(m_Lock);
        if (m_Current) {
            // An attempt, or a connection that was closed or failed, gives way at once, even if
            // its socket has not finished closing.
            if (m_Current->IsUp()) return false;
            m_Current->Close();
            m_Current.reset();
        }
    }

    try {
        if (!m_Thread) m_Thread = std::make_unique<Thread>();
        // The number is used up only at the end, so a failed lookup leaves Latest() as it was.
        const auto connection =
            std::make_shared<Connection>(*this, m_Latest + 1, Resolve(m_Thread->context, host, port));
        // Held until all three are set, so OnConnected() can't report a result before this
        // connection is the current one.
        const std::lock_guard lock(m_Lock);
        connection->Start();
        m_Current = connection;
        ++m_Latest;
        return true;
    } catch (const std::exception& failure) {
        base::Log::Exception(failure, fmt::format("Connecting to {}:{}", host, port));
        return false;
    }
}

void NetTcpClient::Close() {
    const std::lock_guard lock(m_Lock);
    // m_Current stays set, so that Shutdown() still recognizes the connection and raises its
    // disconnect event.
    if (m_Current) m_Current->Close();
}

bool NetTcpClient::Send(uint16_t id, base::BytesView body) {
    const std::lock_guard lock(m_Lock);
    return m_Current && m_Current->Send(id, body);
}

}  // namespace adit::net
