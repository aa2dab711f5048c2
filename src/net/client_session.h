#pragma once

#include "core/singleton.h"
#include "net/server_session.h"

namespace adit::net {

/// The session with the game server.
class ClientSession : public core::Singleton<ClientSession>, public ServerSession {
public:
    ClientSession();
};

/// The session with the chat server.
class ClientSession_Chat : public core::Singleton<ClientSession_Chat>, public ServerSession {
public:
    ClientSession_Chat();
};

}  // namespace adit::net
