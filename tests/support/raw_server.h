#pragma once

#include <string>
#include <utility>

#include "net/crypto.h"

namespace adit::test {

/// Owns a socket.
class Socket {
public:
    explicit Socket(int descriptor = -1) : m_Descriptor(descriptor) {}
    Socket(Socket&& other) noexcept : m_Descriptor(std::exchange(other.m_Descriptor, -1)) {}
    Socket& operator=(Socket other) noexcept {
        std::swap(m_Descriptor, other.m_Descriptor);
        return *this;
    }
    ~Socket();

    int Descriptor() const { return m_Descriptor; }

private:
    int m_Descriptor;
};

/// The server's end of one connection, worked by the test itself. Whatever waits throws after 30 real seconds.
class RawPeer {
public:
    using Message = std::pair<int, base::Bytes>;

    RawPeer() = default;
    explicit RawPeer(Socket socket) : m_Socket(std::move(socket)) {}

    void Write(base::BytesView bytes);

    /// The frame as it would go out next, enciphered when it should be.
    base::Bytes Frame(uint16_t id, base::Bytes body = {});
    void Send(uint16_t id, base::Bytes body = {}) { Write(Frame(id, std::move(body))); }

    /// Sends a key that follows from the seed, uses it from now on, and answers it.
    base::Bytes SendKey(int seed = 0);

    Message Receive();

    /// The bytes as they came, up to and including the ending.
    base::Bytes ReadThrough(base::BytesView ending);

    /// Waits until the client has closed, and answers how many bytes came before.
    size_t AwaitEnd();

    void Close() { m_Socket = Socket(); }
    void Reset();

private:
    base::Bytes Read(size_t count);

    Socket m_Socket;
    net::Crypto m_Crypto;
};

/// A listening socket on a free loopback port.
class RawServer {
public:
    explicit RawServer(bool ipv6 = false);

    static bool HasIpv6();

    int Port() const { return m_Port; }
    RawPeer Accept();

    /// From now on a connect gets no answer. For IPv4.
    void Stall();

    /// From now on a connect is refused.
    void Refuse();

private:
    Socket m_Listener;
    int m_Port;
    Socket m_Blocker;
};

}  // namespace adit::test
