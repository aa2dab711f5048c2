#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "base/enum_names.h"
#include "base/event.h"
#include "core/global_variable.h"
#include "net/crypto.h"
#include "net/inbox.h"
#include "net/net_tcp_client.h"
#include "net/session_http.h"

namespace google::protobuf {
class MessageLite;
}

namespace adit::net {

enum class ESessionStatus : int32_t { ESS_None, ESS_Connect, ESS_Connecting, ESS_Loading, ESS_Gaming };

constexpr auto EnumNames(ESessionStatus) {
    using enum ESessionStatus;
    return base::Names<ESessionStatus>({{"ESS_None", ESS_None},
                                        {"ESS_Connect", ESS_Connect},
                                        {"ESS_Connecting", ESS_Connecting},
                                        {"ESS_Loading", ESS_Loading},
                                        {"ESS_Gaming", ESS_Gaming}});
}

/// The payload of a session's error event.
enum class ESessionError : int32_t {
    ESE_RequestConnectError,
    ESE_ConnectTimeout,
    ESE_LoadingTimeout,
    ESE_SendTimeout,

    /// Also when the heartbeat's replies have stopped.
    ESE_ConnectDisconnect,
    ESE_LoadingDisconnect,

    /// Comes before ESE_GamingDisconnect when a paired request is pending.
    ESE_SendDisconnect,
    ESE_GamingDisconnect,
};

/// All that tells one server's session from another's.
struct SessionProfile {
    /// The scripts can change the event ids, so they are read at each use.
    using EventId = int32_t core::GlobalVariable::*;

    uint16_t heartbeat;
    uint16_t heartbeatReply;
    EventId errorEvent;
    EventId connectedEvent;
    EventId closeWaitEvent;
    std::string_view disconnectLine;
    bool closeWaitAfterDisconnect;
};

/// The conversation with one server. The scripts ask it to connect, log in while it is loading, and then set it gaming.
/// It keeps the cipher, the deadlines and the heartbeat, and hands every body to the event bus under its message id.
/// An error leaves it idle and is told to the scripts, whose choice it is to connect again.
///
/// All of it is for the main thread, and all that happens, happens in Tick().
class ServerSession : public SessionHttp {
public:
    using MsgHandler = base::Callback<void(base::BytesView)>;

    /// Before the first Tick(). Calling it again does nothing.
    void Initialize();

    /// A listener's failure ends the tick and goes to the caller. The messages after it wait for the next tick.
    void Tick();

    /// The next tick opens the socket. It does nothing when the session is already busy with the same parameters.
    void Connect(std::string host, int32_t port, std::string id, std::string key, std::string platform,
                 std::string channel, int32_t publisher);

    /// Connects an idle session as before. A pending request is sent again once it is gaming.
    void Reconnect();

    void Close();

    /// One paired request may be pending at a time: until its reply comes, another is refused.
    void RegisterMsgPair(uint16_t requestMsgID, uint16_t replyMsgID) { m_Pairs[requestMsgID] = replyMsgID; }

    /// A message that cannot be sent asks for a new connection.
    bool SendFromLua(uint16_t msgID, base::BytesView body);
    bool Send(uint16_t msgID, const google::protobuf::MessageLite& record);

    /// Without pairing, and without a new connection when it fails.
    bool SendPacket(uint16_t msgID, base::BytesView body);
    bool SendPacket(uint16_t msgID, const google::protobuf::MessageLite& record);

    /// The host's handlers see a message before the scripts do.
    void Register(uint16_t msgID, MsgHandler handler) { m_Handlers[msgID].Add(std::move(handler)); }
    void Unregister(uint16_t msgID, const MsgHandler& handler) { m_Handlers[msgID].Remove(handler); }

    ESessionStatus Status() const { return m_Status; }
    void SetClientSessionState(int32_t state) { m_Status = static_cast<ESessionStatus>(state); }

    bool IsConnected() const { return m_IsConnected; }

    /// The seconds from the last heartbeat to its reply.
    double LagTime() const { return m_LagTime; }

    bool NewConnect() const { return m_NewConnect; }
    void SetNewConnect(bool newConnect) { m_NewConnect = newConnect; }

    /// Does nothing: only the server's key message keys the cipher.
    void SetKey(base::BytesView) {}

    static std::string FinalIPAddress(std::string hostOrName) { return hostOrName; }

    int32_t ServerID = 1;

protected:
    explicit ServerSession(const SessionProfile& profile) : m_Profile(profile) {}

private:
    struct Target {
        std::string host;
        int32_t port = 0;
        std::string accountID;
        std::string accountKey;
        std::string platform;
        std::string channel;

        bool operator==(const Target&) const = default;
    };

    struct Request {
        uint16_t id;
        base::Bytes body;
        double sentAt;

        /// To be sent again when the session is next gaming.
        bool waitingSend = false;
    };

    void RequestConnect();
    void ReconnectAndResend();

    void Receive(const NetMsg& message);

    /// Whether it comes from a connection that was given up, and would be taken for news of the next one.
    bool IsObsolete(const NetMsg& message) const;

    void OnMsgReply(uint16_t id);
    void HandleConnect(base::BytesView body);
    void HandleDisconnect();
    void HandleHeartBeat();

    void UpdateSessionStatus();
    void StartConnecting();
    void UpdateGaming();
    bool IsRequestOverdue() const;
    void Enter(ESessionStatus status, double secondsAllowed);

    void HandleError(ESessionError error);
    void SendError(ESessionError error) const;
    void SendEvent(SessionProfile::EventId event) const;

    const SessionProfile m_Profile;
    bool m_Initialized = false;
    Target m_Target;
    int32_t m_Publisher = 0;
    bool m_NewConnect = false;

    ESessionStatus m_Status = ESessionStatus::ESS_None;
    bool m_IsConnected = false;

    /// Whether Close() has given up the transport's latest connection.
    bool m_Closed = false;

    // In game time, as is a request's send time.
    double m_Deadline = 0;

    // In real time. The watchdog is off until a reply has come.
    double m_HeartbeatSentAt = 0;
    std::optional<double> m_HeartbeatReplyAt;
    double m_LagTime = 0;

    std::unordered_map<uint16_t, uint16_t> m_Pairs;
    std::optional<Request> m_Request;
    std::unordered_map<uint16_t, base::Event<base::BytesView>> m_Handlers;

    Crypto m_Crypto;
    base::Bytes m_SendStream;
    Inbox m_Inbox;

    // Last, so that its thread ends before the inbox goes.
    NetTcpClient m_Transport;
};

}  // namespace adit::net
