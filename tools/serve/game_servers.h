#pragma once

#include "serve/frame_server.h"

namespace adit::serve {

// What the two servers say, as handlers for a FrameServer. Both answer the heartbeat and pass over ids that they do not
// know. A malformed body, or a request before the login, ends the connection.

/// It keeps each account's gold for as long as it runs.
///
///     C2S_EnterGame  Status{account_id, name}  ->  S2C_EnterGame  Status{id, account_id, name, moneys = [gold],
///                                                                    i32 = [chat port], day_timeatamp = now}
///     C2S_MutilMine  (empty)                   ->  S2C_MutilMine  LootItem{id, count}, where the item 1 is gold
FrameServer::Handler GameServer(uint16_t chatPort);

///     LoginChatRequest        XJChatObjInfo{player_id, player_name}  ->  LoginChatResponse  the same
///     SendChatMessageRequest  WorldChat{content}  ->  SendChatMessageResponse  (empty), and then to everyone
///                                                     ChatMessageNotice  WorldChat{data{id, name}, timestamp, content}
FrameServer::Handler ChatServer();

}  // namespace adit::serve
