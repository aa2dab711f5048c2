/*
 * Measures how fast enciphered messages travel from a socket to a Lua listener, through the client
 * session and through a minimal client. Each client has its own connection and its own sender,
 * whose rounds are prepared before the race. Both call the same listener in the same VM, so the
 * ratio shows what the session adds.
 */
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>

#include "benchmarks.h"
#include "lua/vm.h"
#include "lua/vm_state.h"
#include "net/client_session.h"
#include "script/lua_event_manager.h"
#include "support/raw_server.h"
#include "support/test_engine.h"

namespace adit::bench {
namespace {

constexpr int kMessages = 50'000;
constexpr int kRounds = 30;
constexpr uint16_t kId = 1812;

/// A server's end of a connection, with each round's bytes enciphered ahead of time.
class Sender {
public:
    // The key is read from m_Peer, so m_Peer must stay declared before m_Key. Bodies are numbers
    // padded with zeros to 64 characters, so each starts with '0'.
    explicit Sender(test::RawPeer peer) : m_Peer(std::move(peer)), m_Key(m_Peer.SendKey()), m_Rounds(kRounds) {
        for (base::Bytes& round : m_Rounds) {
            round.reserve(kMessages * (net::kFrameHeaderSize + 64));
            for (int i = 0; i < kMessages; ++i) round += m_Peer.Frame(kId, fmt::format("{:064}", i));
        }
    }

    const base::Bytes& Key() const { return m_Key; }

    // Writes from a thread of its own, because a round is over 3 MB and could fill the socket's
    // buffers before the client reads. Each call takes the next round, in the order of
    // enciphering, so there can be at most kRounds calls. The sender must outlive the thread.
    std::jthread SendRound() {
        return std::jthread([this] { m_Peer.Write(m_Rounds.at(m_Next++)); });
    }

private:
    test::RawPeer m_Peer;
    base::Bytes m_Key;
    std::vector<base::Bytes> m_Rounds;
    size_t m_Next = 0;
};

/// The least that a client can do: read, split, decipher and call.
class BareClient {
public:
    explicit BareClient(int port) : m_Socket(socket(AF_INET, SOCK_STREAM, 0)) {
        const sockaddr_in address{AF_INET, htons(static_cast<uint16_t>(port)), {htonl(INADDR_LOOPBACK)}};
        if (connect(m_Socket.Descriptor(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            throw base::Error("cannot connect");
    }

    // `listener` must be an absolute stack index, as the pushes below move the top. One read may
    // yield many frames or none; the loop ends after kMessages frames with kId.
    void Receive(lua_State* stack, int listener) {
        for (int left = kMessages; left > 0;) {
            const std::span<char> space = m_Reader.Space();
            const ssize_t count = recv(m_Socket.Descriptor(), space.data(), space.size(), 0);
            if (count <= 0) throw base::Error("the connection ended");
            m_Reader.Received(count);
            while (const std::optional<net::Frame> frame = m_Reader.Next()) {
                if (frame->id != kId) continue;
                // Deciphers in place, before Lua takes its copy of the body.
                crypto.decrypt({const_cast<char*>(frame->body.data()), frame->body.size()});
                lua_pushvalue(stack, listener);
                lua_pushlstring(stack, frame->body.data(), frame->body.size());
                if (lua_pcall(stack, 1, 0, 0) != 0) throw base::Error("the listener failed");
                --left;
            }
        }
    }

    net::Crypto crypto;

private:
    test::Socket m_Socket;
    net::FrameReader m_Reader;
};

}  // namespace

Rows Messages() {
    test::RawServer server;
    test::TestEngine engine;
    lua::Vm vm({});
    // Byte 48 is '0', the first character of each body, so a body deciphered wrongly is likely to
    // fail the assert.
    const lua::ScriptFunction listener =
        vm.DoString("count = 0 return function(body) assert(body:byte() == 48) count = count + 1 end")
            .at(0)
            .AsFunction();
    const lua::ScriptTable globals = vm.Globals();
    script::LuaEventManager::Instance().AddEventListener(kId, listener);

    net::ClientSession& session = net::ClientSession::Instance();
    session.Initialize();
    session.Connect("127.0.0.1", server.Port(), "", "", "", "", 0);
    session.Tick();
    // Accepted before the bare client connects, so that each sender gets the right connection.
    Sender toSession(server.Accept());

    BareClient bare(server.Port());
    Sender toBare(server.Accept());
    bare.crypto.set_key(toBare.Key());

    const auto [subject, baseline] = Race(
        kRounds,
        [&] {
            const std::jthread sending = toSession.SendRound();
            // The bare client's rounds raise this same global, so it must start from 0 each time.
            globals.Set("count", 0);
            while (globals.Get("count").AsNumber() < kMessages) session.Tick();
        },
        [&] {
            const std::jthread sending = toBare.SendRound();
            const lua::Entry entry(vm.State());
            listener.Push(entry.Stack());
            bare.Receive(entry.Stack(), lua_gettop(entry.Stack()));
        });
    constexpr double kMillions = kMessages / 1e6;
    // Rates, not times, so more is better: 0.025 s for a round is 2 M/s, and against 4 M/s that is
    // a ratio of 0.5, which just meets the target.
    return {{"messages to Lua / bare read, decipher, call", "M/s", kMillions / subject, kMillions / baseline, 0.5,
             Row::kAtLeast}};
}

}  // namespace adit::bench
