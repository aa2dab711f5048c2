/*
 * Runs a framed, enciphered TCP protocol on one background thread and hands each incoming frame to
 * a handler. The constructor opens the listeners and then starts the thread that runs the
 * io_context; from there accepting, reading, writing and the handler all take turns on that
 * thread, which is why nothing here is locked. A connection is kept alive by its own pending
 * operations, while the loop holds only weak references to it for broadcasts.
 */
#include "serve/frame_server.h"

#include <list>
#include <random>
#include <thread>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>

#include "base/log.h"
#include "net/crypto.h"
#include "net/message_ids.h"

namespace adit::serve {
namespace {

using asio::ip::tcp;

/// A client that leaves more than this unread is disconnected.
constexpr size_t kMaxBacklog = 8 * net::kMaxFrameSize;

base::Bytes NewKey() {
    std::random_device random;
    base::Bytes key;
    while (key.size() < net::Crypto::kKeySize) base::AppendLittleEndian(key, static_cast<uint32_t>(random()));
    return key;
}

}  // namespace

class FrameServer::Connection final : public Client, public std::enable_shared_from_this<Connection> {
public:
    Connection(FrameServer& server, tcp::socket socket) : m_Server(server), m_Socket(std::move(socket)) {}

    void Start() {
        std::error_code ignored;
        m_Socket.set_option(tcp::no_delay(true), ignored);

        // What the client receives with, the server sends with.
        const base::Bytes key = NewKey();
        Send(net::S2C_Code, key);
        // The halves change places, so a key AB sent to the client becomes BA here. This comes
        // before the first Read, because Take deciphers whatever arrives.
        m_Crypto.set_key(key.substr(key.size() / 2) + key.substr(0, key.size() / 2));
        Read();
    }

    void Send(uint16_t id, base::BytesView body) override {
        // Tested before appending, so the queue may pass the limit by one frame. Bytes already
        // handed to the socket are not counted.
        if (m_Waiting.size() > kMaxBacklog) return Close();
        net::AppendFrame(m_Waiting, id, body);
        // Encrypts the body in place where it was just appended; the header stays plain, so that
        // frames can be split before deciphering.
        if (id > net::C2S_Min) m_Crypto.encrypt(std::span(m_Waiting).last(body.size()));
        // Writes on one socket must not overlap. While one is under way the frame just waits, and
        // Write picks it up on completion.
        if (m_Writing.empty()) Write();
    }

private:
    void Read() {
        const std::span<char> space = m_Reader.Space();
        m_Socket.async_read_some(asio::buffer(space.data(), space.size()),
                                 [self = shared_from_this()](std::error_code error, size_t count) {
                                     !error&& base::Guarded([&] { self->Take(count); }) ? self->Read() : self->Close();
                                 });
    }

    void Take(size_t count) {
        m_Reader.Received(count);
        // One read may bring several frames or only part of one; an unfinished frame stays in the
        // reader until more arrives.
        while (const std::optional<net::Frame> frame = m_Reader.Next()) {
            base::Bytes body(frame->body);
            m_Crypto.decrypt(body);
            m_Server.m_Handler(m_Server, *this, {frame->id, body});
        }
    }

    void Write() {
        // Everything queued meanwhile goes out as one write. When nothing is queued, m_Writing
        // ends up empty, which tells Send that the socket is idle.
        m_Writing = std::exchange(m_Waiting, {});
        if (m_Writing.empty()) return;
        asio::async_write(
            m_Socket, asio::buffer(m_Writing),
            [self = shared_from_this()](std::error_code error, size_t) { error ? self->Close() : self->Write(); });
    }

    void Close() {
        std::error_code ignored;
        // Pending operations then complete with an error and release their hold on the connection,
        // which frees it.
        m_Socket.close(ignored);
    }

    FrameServer& m_Server;
    tcp::socket m_Socket;
    net::FrameReader m_Reader;
    net::Crypto m_Crypto;
    base::Bytes m_Writing;
    base::Bytes m_Waiting;
};

struct FrameServer::Loop {
    uint16_t Listen(FrameServer& server, const tcp::endpoint& endpoint) {
        tcp::acceptor& acceptor = acceptors.emplace_back(context, endpoint);
        Accept(server, acceptor);
        return acceptor.local_endpoint().port();
    }

    void Accept(FrameServer& server, tcp::acceptor& acceptor) {
        acceptor.async_accept([this, &server, &acceptor](std::error_code error, tcp::socket socket) {
            Accept(server, acceptor);
            if (error) return;
            const auto connection = std::make_shared<Connection>(server, std::move(socket));
            std::erase_if(connections, [](const auto& other) { return other.expired(); });
            connections.push_back(connection);
            connection->Start();
        });
    }

    asio::io_context context{1};
    // A list, because pending accepts keep references to its elements while a second listener is
    // added.
    std::list<tcp::acceptor> acceptors;
    std::vector<std::weak_ptr<Connection>> connections;
    std::thread thread;
};

FrameServer::FrameServer(uint16_t port, Handler handler)
    : m_Handler(std::move(handler)), m_Loop(std::make_unique<Loop>()) {
    try {
        m_Port = m_Loop->Listen(*this, {asio::ip::address_v4::loopback(), port});
    } catch (const std::system_error& failure) {
        throw base::Error("cannot listen on port {}: {}", port, failure.code().message());
    }
    try {
        // Uses the port that IPv4 got, so a request for port 0 still ends with one number for
        // both.
        m_Loop->Listen(*this, {asio::ip::address_v6::loopback(), m_Port});
    } catch (const std::system_error&) {
        // Many containers have no IPv6, and IPv4 serves.
    }
    m_Loop->thread = std::thread([&context = m_Loop->context] {
        // An exception that escapes a callback leaves run() early, and the loop enters it again. A
        // stopped context returns normally and ends the thread.
        while (!base::Guarded([&] { context.run(); })) {
        }
    });
}

FrameServer::~FrameServer() {
    // The pending accepts would keep run() going forever, so the stop must precede the join.
    m_Loop->context.stop();
    m_Loop->thread.join();
}

void FrameServer::Broadcast(uint16_t id, base::BytesView body) {
    for (const auto& weak : m_Loop->connections)
        if (const auto connection = weak.lock(); connection && connection->player != 0) connection->Send(id, body);
}

}  // namespace adit::serve
