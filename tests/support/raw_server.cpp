/*
 * A game server made of bare sockets, with which a test decides each byte and each way a
 * connection can fail. RawServer listens on a loopback port and hands out a RawPeer for each
 * connection it accepts. The peer writes and reads frames, whose bodies are enciphered with the
 * key that SendKey() sets. Failed system calls go through Check() and become exceptions.
 */
#include "support/raw_server.h"

#include <cstring>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/error.h"
#include "net/frame.h"
#include "net/message_ids.h"

namespace adit::test {
namespace {

template <class Result>
Result Check(Result result, std::string_view doing) {
    // Passes a good result through, so that a call can be wrapped where its value is used.
    if (result < 0) throw base::Error("{}: {}", doing, std::strerror(errno));
    return result;
}

template <class Value>
void SetOption(const Socket& socket, int level, int option, const Value& value) {
    Check(setsockopt(socket.Descriptor(), level, option, &value, sizeof value), "setsockopt");
}

/// The port lies at the same place in the addresses of both families.
union Address {
    sockaddr any;
    sockaddr_in v4;
    sockaddr_in6 v6;
};

Address Loopback(bool ipv6, int port) {
    const in_port_t inOrder = htons(static_cast<uint16_t>(port));
    if (ipv6) return {.v6 = {.sin6_family = AF_INET6, .sin6_port = inOrder, .sin6_addr = in6addr_loopback}};
    return {.v4 = {.sin_family = AF_INET, .sin_port = inOrder, .sin_addr = {htonl(INADDR_LOOPBACK)}}};
}

}  // namespace

Socket::~Socket() {
    // A negative descriptor means that there is no socket to close.
    if (m_Descriptor >= 0) close(m_Descriptor);
}

void RawPeer::Write(base::BytesView bytes) {
    // A send may take only some of the bytes, so the rest is sent again. MSG_NOSIGNAL turns a
    // closed connection into an error instead of a signal that would end the test program.
    while (!bytes.empty())
        bytes.remove_prefix(Check(send(m_Socket.Descriptor(), bytes.data(), bytes.size(), MSG_NOSIGNAL), "send"));
}

base::Bytes RawPeer::Frame(uint16_t id, base::Bytes body) {
    // Bodies of ids up to C2S_Min go out as they are.
    if (id > net::C2S_Min) m_Crypto.encrypt(body);
    base::Bytes frame;
    net::AppendFrame(frame, id, body);
    return frame;
}

base::Bytes RawPeer::SendKey(int seed) {
    // Both parts are 16 characters long: seed 7 gives "down000000000007" and "up00000000000007".
    const std::string toClient = fmt::format("down{:012}", seed);
    const std::string fromClient = fmt::format("up{:014}", seed);
    Send(net::S2C_Code, toClient + fromClient);
    // Set only after the message has gone, so the new key does not touch the frame that carries
    // it. The halves are swapped against the order sent, since this end's sending direction is the
    // client's receiving one.
    m_Crypto.set_key(fromClient + toClient);
    return toClient + fromClient;
}

RawPeer::Message RawPeer::Receive() {
    const base::Bytes header = Read(net::kFrameHeaderSize);
    // The header holds the id in its first two bytes and the body's length in the next four, both
    // little endian.
    base::Bytes body = Read(base::ReadLittleEndian<uint32_t>(header.data() + 2));
    m_Crypto.decrypt(body);
    return {base::ReadLittleEndian<uint16_t>(header.data()), body};
}

// Reads byte by byte, so that nothing behind the ending is taken from the next read.
base::Bytes RawPeer::ReadThrough(base::BytesView ending) {
    base::Bytes bytes;
    while (!bytes.ends_with(ending)) bytes += Read(1);
    return bytes;
}

base::Bytes RawPeer::Read(size_t count) {
    base::Bytes bytes(count, '\0');
    // One recv may bring only part of what is asked for. Zero means that the client has closed,
    // and a count of zero returns without reading.
    for (size_t filled = 0; filled < count;) {
        const ssize_t got = Check(recv(m_Socket.Descriptor(), bytes.data() + filled, count - filled, 0), "recv");
        if (got == 0) throw base::Error("the client closed the connection");
        filled += got;
    }
    return bytes;
}

size_t RawPeer::AwaitEnd() {
    char bytes[4096];
    for (size_t count = 0;;) {
        const ssize_t got = recv(m_Socket.Descriptor(), bytes, sizeof bytes, 0);
        // A reset counts as an end just like an orderly close, but a timeout still throws.
        if (got == 0 || (got < 0 && errno == ECONNRESET)) return count;
        count += Check(got, "recv");
    }
}

void RawPeer::Reset() {
    // Lingering for zero seconds makes the close send a reset instead of an orderly end.
    SetOption(m_Socket, SOL_SOCKET, SO_LINGER, linger{1, 0});
    Close();
}

RawServer::RawServer(bool ipv6) : m_Listener(Check(socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0), "socket")) {
    // Accepted sockets inherit these.
    for (const int option : {SO_RCVTIMEO, SO_SNDTIMEO}) SetOption(m_Listener, SOL_SOCKET, option, timeval{30, 0});
    // Sends small writes at once instead of gathering them.
    SetOption(m_Listener, IPPROTO_TCP, TCP_NODELAY, 1);

    // Port 0 lets the system choose a free one, which getsockname() then tells.
    Address address = Loopback(ipv6, 0);
    socklen_t size = sizeof address;
    Check(bind(m_Listener.Descriptor(), &address.any, size), "bind");
    Check(listen(m_Listener.Descriptor(), 16), "listen");
    Check(getsockname(m_Listener.Descriptor(), &address.any, &size), "getsockname");
    m_Port = ntohs(address.v4.sin_port);
}

bool RawServer::HasIpv6() {
    // Not checked: without IPv6 the descriptor is negative, the bind fails, and the answer is
    // false.
    const Socket probe(socket(AF_INET6, SOCK_STREAM, 0));
    const Address address = Loopback(true, 0);
    return bind(probe.Descriptor(), &address.any, sizeof address) == 0;
}

RawPeer RawServer::Accept() {
    return RawPeer(Socket(Check(accept(m_Listener.Descriptor(), nullptr, nullptr), "accept")));
}

void RawServer::Stall() {
    // With its backlog full, a listener drops the requests to connect.
    Check(listen(m_Listener.Descriptor(), 0), "listen");
    // This connection is never accepted and takes the only place in the queue. It is a member so
    // that it stays open. It connects by IPv4, so the server must be an IPv4 one.
    m_Blocker = Socket(Check(socket(AF_INET, SOCK_STREAM, 0), "socket"));
    const Address address = Loopback(false, m_Port);
    Check(connect(m_Blocker.Descriptor(), &address.any, sizeof address), "connect");
}

void RawServer::Refuse() {
    // The listener stops listening but keeps its descriptor, so new connections are refused and
    // Accept() throws.
    Check(shutdown(m_Listener.Descriptor(), SHUT_RDWR), "shutdown");
}

}  // namespace adit::test
