/*
 * Drives a game session as a state machine that advances once per Tick(). The transport's events
 * arrive on its own thread and are only queued in the inbox; Tick() drains it, hands each message
 * to the handlers and scripts, and then lets the status and its deadlines act. One request that
 * expects a reply is remembered, so that it can go out again after a reconnect. Initialize() has
 * to run before the first connection, because the transport's subscribers must be in place by
 * then.
 */
#include "net/server_session.h"

#include <google/protobuf/message_lite.h>

#include "base/log.h"
#include "engine/time.h"
#include "net/message_ids.h"
#include "script/lua_event_manager.h"

namespace adit::net {
namespace {

using enum ESessionError;
using enum ESessionStatus;
using base::Log;
using engine::Time;

constexpr double kConnectSeconds = 15;
constexpr double kLoadingSeconds = 10;
constexpr double kReplySeconds = 15;
constexpr double kHeartbeatSeconds = 30;
// Twice 30 gives 60 seconds without a heartbeat reply before Tick() gives the connection up.
constexpr double kWatchdogSeconds = 2 * kHeartbeatSeconds;

// The connect notice's body is a 32-bit integer.
constexpr base::BytesView kConnected("\0\0\0\0", 4);
// The explicit length keeps the zero bytes, at which a plain C string would end.
constexpr base::BytesView kNotConnected("\1\0\0\0", 4);

base::BytesView View(std::span<const char> bytes) {
    return {bytes.data(), bytes.size()};
}

}  // namespace

void ServerSession::Initialize() {
    // A second subscription would queue every message twice.
    if (std::exchange(m_Initialized, true)) return;

    m_Transport.OnConnectEvent.Add([this](ConnectionId connection, ConnectResult result) {
        m_Inbox.Push(C2C_Connect, connection, result == ConnectResult::Connected ? kConnected : kNotConnected);
    });
    m_Transport.OnDataRecevieEvent.Add([this](ConnectionId connection, Frame frame) {
        if (frame.id >= C2C_Connect && frame.id <= C2C_HttpData)
            Log::Warning("Dropped a frame with the id {}, which only the session itself may use", frame.id);
        else
            m_Inbox.Push(frame.id, connection, frame.body);
    });
    m_Transport.OnDisconnectEvent.Add(
        [this](ConnectionId connection) { m_Inbox.Push(C2C_Disconnect, connection, {}); });

    Register(C2C_Connect, [this](base::BytesView body) { HandleConnect(body); });
    Register(C2C_Disconnect, [this](base::BytesView) { HandleDisconnect(); });
    // Id 51 lies above C2S_Min, so Receive() has already passed this body through the cipher. On a
    // fresh connection there is no key yet, and it comes through unchanged.
    Register(S2C_Code, [this](base::BytesView body) { m_Crypto.set_key(body); });
    Register(m_Profile.heartbeatReply, [this](base::BytesView) { HandleHeartBeat(); });
}

void ServerSession::Connect(std::string host, int32_t port, std::string id, std::string key, std::string platform,
                            std::string channel, int32_t publisher) {
    if (host.empty()) return Log::Error("host is empty");
    Target target{std::move(host), port, std::move(id), std::move(key), std::move(platform), std::move(channel)};
    // Repeating the same target while a session is active changes nothing. Another target, or an
    // idle session, starts over.
    if (m_Status != ESS_None && target == m_Target) return;

    m_Target = std::move(target);
    m_Publisher = publisher;
    // A request meant for the previous target must not be sent to the new one.
    m_Request.reset();
    Log::Info("Request Connect, IP = {}, port = {}, account = {}, platform = {}, channel = {}", m_Target.host,
              m_Target.port, m_Target.accountID, m_Target.platform, m_Target.channel);
    m_NewConnect = true;
    RequestConnect();
}

void ServerSession::Reconnect() {
    if (m_Status != ESS_None) return Log::Error("Reconnect error, status = {}", base::NameOf(m_Status));
    Log::Info("Request Connect, IP = {}, port = {}, account = {}", m_Target.host, m_Target.port, m_Target.accountID);
    ReconnectAndResend();
}

void ServerSession::ReconnectAndResend() {
    // Only marks the request; UpdateGaming() sends it once the session has reached ESS_Gaming
    // again.
    if (m_Request) m_Request->waitingSend = true;
    RequestConnect();
}

void ServerSession::RequestConnect() {
    Close();
    // No connection is opened here: the next status update does it in StartConnecting().
    m_Status = ESS_Connect;
    SendEvent(m_Profile.closeWaitEvent);
}

void ServerSession::Close() {
    m_Transport.Close();
    // Until StartConnecting() clears this, IsObsolete() drops late connect results, keys and
    // heartbeat replies. The reset below keeps the watchdog from firing in the meantime.
    m_Closed = true;
    m_HeartbeatReplyAt.reset();
}

bool ServerSession::SendFromLua(uint16_t msgID, base::BytesView body) {
    // Ids in m_Pairs expect a reply, and only one of them may be outstanding. While idle, a
    // further one triggers a reconnect that sends the older request again; the new one is refused
    // either way.
    if (m_Pairs.contains(msgID)) {
        if (m_Request) {
            if (m_Status == ESS_None)
                ReconnectAndResend();
            else
                Log::Error("request MsgID = {} error, waiting MsgID = {} reply, ", msgID, m_Request->id);
            return false;
        }
        // Stored before sending, so that a failed send leaves it to be repeated after the
        // reconnect. A message without a reply id is not kept and is lost then.
        m_Request = Request{msgID, base::Bytes(body), Time::Now()};
    }

    if (SendPacket(msgID, body)) return true;
    ReconnectAndResend();
    return false;
}

bool ServerSession::Send(uint16_t msgID, const google::protobuf::MessageLite& record) {
    return SendFromLua(msgID, record.SerializePartialAsString());
}

bool ServerSession::SendPacket(uint16_t msgID, base::BytesView body) {
    // The socket is up before its notice is handled, and until then the cipher is still the last connection's.
    if (!m_IsConnected) return false;
    // Copied because the cipher works in place. With a key set, enciphering moves the stream on
    // even if the transport then refuses the frame, so a refused body must be followed by a new
    // connection, as in SendFromLua().
    m_SendStream = body;
    m_Crypto.encrypt(m_SendStream);
    return m_Transport.Send(msgID, m_SendStream);
}

bool ServerSession::SendPacket(uint16_t msgID, const google::protobuf::MessageLite& record) {
    return SendPacket(msgID, record.SerializePartialAsString());
}

void ServerSession::Tick() {
    // Queued without a connection, these outcomes skip the cipher and the check for obsolete
    // messages, and are handled by the drain below.
    CollectHttpOutcomes([this](uint16_t id, base::BytesView body) { m_Inbox.Push(id, std::nullopt, body); });
    m_Inbox.Drain([this](const NetMsg& message) { Receive(message); });

    if (m_HeartbeatReplyAt && Time::RealSinceStartup() - *m_HeartbeatReplyAt > kWatchdogSeconds) {
        // Disarmed first, so it fires once; the next heartbeat reply arms it again.
        m_HeartbeatReplyAt.reset();
        HandleError(ESE_ConnectDisconnect);
    }
    // Comes after the drain, so a connect result taken in this Tick() already moves the status.
    UpdateSessionStatus();
}

void ServerSession::Receive(const NetMsg& message) {
    if (message.connection) {
        // The key message can arrive in the same frame as the connect result, so the old key has to go now. What is
        // left of the old connection came before this, and had that key.
        if (message.id == C2C_Connect && View(message.body) == kConnected) m_Crypto.clear_key();
        // Done even for messages dropped below: the stream advances with every byte, and a skipped
        // body would garble all later ones.
        if (message.id > C2S_Min) m_Crypto.decrypt(message.body);
        if (IsObsolete(message)) {
            // The frames behind an obsolete key still need it.
            if (message.id == S2C_Code) m_Crypto.set_key(View(message.body));
            return;
        }
    }

    // The reply frees the slot before the handlers run, so they can make the next request at once.
    OnMsgReply(message.id);
    const base::BytesView body = View(message.body);
    if (const auto handlers = m_Handlers.find(message.id); handlers != m_Handlers.end()) handlers->second.Raise(body);
    if (message.id != m_Profile.heartbeatReply)
        script::LuaEventManager::Instance().SendEventServerMessage(message.id, body);
}

// Other messages of an old connection are still delivered. A disconnect notice of the latest
// connection counts even after Close(), so that m_IsConnected is cleared.
bool ServerSession::IsObsolete(const NetMsg& message) const {
    const bool superseded = message.connection != m_Transport.Latest();
    if (message.id == C2C_Disconnect) return superseded;

    // The scripts log in on the key message, and a send that fails would give the next attempt up.
    return (superseded || m_Closed) &&
           (message.id == C2C_Connect || message.id == S2C_Code || message.id == m_Profile.heartbeatReply);
}

void ServerSession::OnMsgReply(uint16_t id) {
    if (m_Request && m_Pairs.at(m_Request->id) == id) m_Request.reset();
}

void ServerSession::HandleConnect(base::BytesView body) {
    if (!body.starts_with(kConnected)) {
        Log::Info("Connect {}:{} Failed!", m_Target.host, m_Target.port);
        return HandleError(ESE_RequestConnectError);
    }
    // The status stays as it is; UpdateSessionStatus() sees the flag and moves on to ESS_Loading.
    m_IsConnected = true;
    Log::Info("Connect {}:{} OK!", m_Target.host, m_Target.port);
    SendEvent(m_Profile.closeWaitEvent);
}

void ServerSession::HandleDisconnect() {
    m_IsConnected = false;
    if (m_Status == ESS_Gaming) {
        // Idle before either event, so that a listener's request to connect again stands.
        m_Status = ESS_None;
        // The request itself is kept, so Reconnect() can send it again.
        if (m_Request) SendError(ESE_SendDisconnect);
        SendError(ESE_GamingDisconnect);
    } else if (m_Status == ESS_Loading) {
        HandleError(ESE_LoadingDisconnect);
    } else if (m_Status == ESS_Connecting) {
        HandleError(ESE_ConnectDisconnect);
    }

    Log::Info(m_Profile.disconnectLine);
    if (m_Profile.closeWaitAfterDisconnect) SendEvent(m_Profile.closeWaitEvent);
}

void ServerSession::HandleHeartBeat() {
    m_HeartbeatReplyAt = Time::RealSinceStartup();
    // A heartbeat sent at 100.00 and handled at 100.08 gives 0.08. The time the reply waited for
    // Tick() is included.
    m_LagTime = *m_HeartbeatReplyAt - m_HeartbeatSentAt;
}

void ServerSession::UpdateSessionStatus() {
    switch (m_Status) {
        case ESS_Connect: return StartConnecting();
        case ESS_Connecting:
            // Tested before the deadline, so a result that arrives in the same Tick() as the
            // timeout still counts.
            if (m_IsConnected) {
                Enter(ESS_Loading, kLoadingSeconds);
                SendEvent(m_Profile.connectedEvent);
            } else if (Time::Now() > m_Deadline) {
                HandleError(ESE_ConnectTimeout);
            }
            return;
        case ESS_Loading:
            if (Time::Now() > m_Deadline) HandleError(ESE_LoadingTimeout);
            return;
        case ESS_Gaming: return UpdateGaming();
        default: return;
    }
}

void ServerSession::StartConnecting() {
    // May still be set by the last connection, whose disconnect notice is dropped as superseded
    // once a new one starts.
    m_IsConnected = false;
    if (!m_Transport.Connect(m_Target.host, m_Target.port)) return HandleError(ESE_RequestConnectError);
    m_Closed = false;
    // The time allowed starts after Connect() returns, so the blocking lookup does not use it up.
    Enter(ESS_Connecting, kConnectSeconds);
}

void ServerSession::UpdateGaming() {
    if (m_Request && m_Request->waitingSend) {
        // Taken out first, because SendFromLua() refuses a request while another is stored. It
        // stores this one again with a fresh time.
        const Request request = *std::exchange(m_Request, std::nullopt);
        SendFromLua(request.id, request.body);
    } else if (IsRequestOverdue()) {
        HandleError(ESE_SendTimeout);
        // A listener may have connected anew and made another request, which is not the one to forget.
        if (IsRequestOverdue()) m_Request.reset();
    }

    const double now = Time::RealSinceStartup();
    if (now - m_HeartbeatSentAt > kHeartbeatSeconds) {
        m_HeartbeatSentAt = now;
        // The result is ignored; missing replies are left to the watchdog in Tick().
        SendPacket(m_Profile.heartbeat, base::BytesView());
    }
}

bool ServerSession::IsRequestOverdue() const {
    return m_Request && Time::Now() - m_Request->sentAt > kReplySeconds;
}

void ServerSession::Enter(ESessionStatus status, double secondsAllowed) {
    m_Status = status;
    m_Deadline = Time::Now() + secondsAllowed;
}

void ServerSession::HandleError(ESessionError error) {
    // Idle before the event goes out, because a listener may call Reconnect(), which refuses any
    // other status.
    m_Status = ESS_None;
    SendError(error);
}

void ServerSession::SendError(ESessionError error) const {
    // The profile holds a pointer to a member, so the event's number is read from the global
    // variables at the moment of sending.
    const int32_t event = core::GlobalVariable::Instance().*m_Profile.errorEvent;
    script::LuaEventManager::Instance().SendEvent(event, static_cast<int32_t>(error));
}

void ServerSession::SendEvent(SessionProfile::EventId event) const {
    script::LuaEventManager::Instance().SendEvent(core::GlobalVariable::Instance().*event);
}

}  // namespace adit::net
