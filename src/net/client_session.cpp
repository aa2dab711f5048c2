/*
 * Both sessions run on ServerSession and differ here only in the constant profile that each
 * constructor hands to it, which sets the heartbeat ids, the events, the disconnect line and one
 * flag.
 */
#include "net/client_session.h"

#include "net/message_ids.h"

namespace adit::net {
namespace {

using core::GlobalVariable;

constexpr SessionProfile kGameServer{
    .heartbeat = C2S_HeartBeat,
    .heartbeatReply = S2C_HeartBeat,
    .errorEvent = &GlobalVariable::Event_SocketError,
    .connectedEvent = &GlobalVariable::Event_ConnetOk,
    .closeWaitEvent = &GlobalVariable::Event_CloseWaitLoading,
    .disconnectLine = "Disconnect!",
    .closeWaitAfterDisconnect = true,
};

// Chat has events of its own, so a listener on the game server's events does not hear of it
// through them, and closeWaitAfterDisconnect is off here.
constexpr SessionProfile kChatServer{
    .heartbeat = KeepAliveRequest,
    .heartbeatReply = KeepAliveResponse,
    .errorEvent = &GlobalVariable::Event_SocketError_Chat,
    .connectedEvent = &GlobalVariable::Event_ConnetOk_Chat,
    .closeWaitEvent = &GlobalVariable::Event_CloseWaitLoading_Chat,
    .disconnectLine = "Disconnect Chat!",
    .closeWaitAfterDisconnect = false,
};

}  // namespace

ClientSession::ClientSession() : ServerSession(kGameServer) {}

ClientSession_Chat::ClientSession_Chat() : ServerSession(kChatServer) {}

}  // namespace adit::net
