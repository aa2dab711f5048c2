/*
 * Connects a client session to a Lua VM whose listeners report through Note(), and plays the
 * server over a loopback socket. The transport's thread puts incoming frames into an inbox, and
 * they reach the listeners when the session is ticked. So the usual order is to send, Settle(),
 * Tick() and Take().
 */
#include "support/session_rig.h"

#include "lua/export.h"
#include "net/message_ids.h"
#include "script/lua_event_manager.h"

namespace adit::test {
namespace {

using Noter = base::Callback<void(const std::string&)>;

net::ServerSession& SessionOf(bool chat) {
    if (chat) return net::ClientSession_Chat::Instance();
    return net::ClientSession::Instance();
}

}  // namespace

SessionRig::SessionRig(bool chat) : session(SessionOf(chat)) {
    session.Initialize();
    session.RegisterMsgPair(kRequest, kReply);

    const lua::Entry entry(m_Vm.State());
    lua::detail::Convert<Noter>::Push(entry.Stack(), [this](const std::string& note) { Note(note); });
    m_Vm.Globals().Set("Note", entry.Results().front());

    const auto listen = [&](int id, const std::string& prefix) {
        const std::string script = "return function(payload) Note('" + prefix + "' .. (payload or '')) end";
        script::LuaEventManager::Instance().AddEventListener(id, m_Vm.DoString(script).front().AsFunction());
    };
    // The plus signs promote the uint16_t constants to int, since the list needs a single type.
    for (const int id : {1, 2, 3, 51, 109, 4403, +kPlain, +kReply, +kNews}) listen(id, std::to_string(id) + ':');
    listen(chat ? 10202 : 10101, "close-wait");
    listen(chat ? 10200 : 10100, "connected");
    listen(chat ? 10201 : 10005, "error ");
}

void SessionRig::Note(const std::string& note) {
    m_Notes.push_back(note);
    // Extracted before it runs, so an action runs once and may register again with When(). The
    // note is already stored, so a Take() inside the action returns it too.
    if (const auto action = m_Actions.extract(note)) action.mapped()();
}

void SessionRig::Dial(const std::string& key) {
    session.Connect("127.0.0.1", server.Port(), "ada", key, "", "", 0);
    Tick();
    peer = server.Accept();
}

void SessionRig::EnterGame(int keySeed) {
    Dial();
    peer.SendKey(keySeed);
    Settle();
    Tick();
    if (session.Status() != net::ESessionStatus::ESS_Loading) throw base::Error("the session did not connect");
    session.SetClientSessionState(4);
    Take();
}

// The frame sent here is a marker: the connection keeps its order, so once this is dropped, all
// that was sent before it has been read. The count is taken before sending, or a quick drop would
// be missed.
void SessionRig::Settle() {
    // The transport's thread drops such a frame, and says so.
    const int before = engine.CountLogged("Dropped a frame");
    peer.Send(net::C2C_HttpData);
    engine.RunUntil([&] { return engine.CountLogged("Dropped a frame") > before; });
}

void SessionRig::Tick(double seconds) {
    engine.Step(1, seconds);
    session.Tick();
}

// The session ticks inside the condition, so it ticks at least once even if the condition already
// holds.
void SessionRig::TickUntil(const std::function<bool()>& condition) {
    engine.RunUntil([&] {
        session.Tick();
        return condition();
    });
}

std::vector<std::string> SessionRig::Take(size_t count) {
    if (m_Notes.size() < count) TickUntil([&] { return m_Notes.size() >= count; });
    return std::exchange(m_Notes, {});
}

}  // namespace adit::test
