#pragma once

#include "lua/vm.h"
#include "net/client_session.h"
#include "support/raw_server.h"
#include "support/test_engine.h"

namespace adit::test {

/// A session that the test ticks, a server that the test plays, and a script that notes what reaches it: a message as
/// "id:body", and the session's events as "close-wait", "connected" and "error n".
class SessionRig {
public:
    /// Messages with these ids are noted, and so are the notices, the key and the heartbeat replies.
    static constexpr uint16_t kPlain = 50;
    static constexpr uint16_t kRequest = 964;
    static constexpr uint16_t kReply = 965;
    static constexpr uint16_t kNews = 60000;

    explicit SessionRig(bool chat = false);

    /// Asks to connect, and accepts. The session is still connecting afterwards.
    void Dial(const std::string& key = "secret");

    /// Connects, takes a key and sets the session gaming. What was noted on the way is dropped.
    void EnterGame(int keySeed = 0);

    /// Waits, without a tick, until all that the peer has sent lies in the session's inbox.
    void Settle();

    void Tick(double seconds = 0);
    void TickUntil(const std::function<bool()>& condition);

    /// Ticks until that many notes are there, and takes them all.
    std::vector<std::string> Take(size_t count = 0);

    /// Runs the action inside the script's listener, when that next notes this.
    void When(std::string note, std::function<void()> action) { m_Actions[std::move(note)] = std::move(action); }

    RawServer server;
    RawPeer peer;
    TestEngine engine;
    net::ServerSession& session;

private:
    void Note(const std::string& note);

    lua::Vm m_Vm{{}};
    std::vector<std::string> m_Notes;
    std::map<std::string, std::function<void()>> m_Actions;
};

}  // namespace adit::test
