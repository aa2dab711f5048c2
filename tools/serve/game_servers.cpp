/*
 * Implements a small game server and a chat server as function objects that a FrameServer calls
 * with each frame. Each switches on the message id, parses the body where it needs one, changes
 * its maps and replies through the client. Their state lives inside the handler, in memory only,
 * and relies on the server's single thread instead of locks. A login sets `client.player`, which
 * later requests and broadcasts depend on; errors are thrown, and the FrameServer then disconnects
 * the client.
 */
#include "serve/game_servers.h"

#include <ctime>
#include <map>

#include "base/error.h"
#include "net/schema/economy.pb.h"
#include "net/schema/message_ids.pb.h"
#include "net/schema/player.pb.h"
#include "net/schema/social.pb.h"

namespace adit::serve {
namespace {

/// Replies repeat what requests say, and must fit a frame.
constexpr size_t kMaxRequestSize = 4096;

struct Find {
    int32_t item;
    int32_t count;
};

constexpr int32_t kGold = 1;
constexpr int32_t kCoal = 2;
constexpr int32_t kIron = 3;
constexpr int32_t kGem = 4;

/// What a player's digs yield, over and over.
constexpr Find kSeam[] = {{kGold, 5}, {kCoal, 2}, {kGold, 8},  {kIron, 1},
                          {kGold, 3}, {kCoal, 3}, {kGold, 20}, {kGem, 1}};

template <class Record>
Record Parse(net::Frame frame) {
    Record record;
    if (frame.body.size() > kMaxRequestSize || !record.ParseFromString(std::string(frame.body)))
        throw base::Error("the body of message {} is no {}, or is too long", frame.id, record.GetTypeName());
    return record;
}

// Called before the body is parsed or any state is touched, because player 0 would otherwise get
// an entry of its own in the maps.
void RequireLogin(const Client& client, net::Frame frame) {
    if (client.player == 0) throw base::Error("message {} came before the login", frame.id);
}

int32_t Now() {
    return static_cast<int32_t>(std::time(nullptr));
}

class Game {
public:
    explicit Game(uint16_t chatPort) : m_ChatPort(chatPort) {}

    void operator()(FrameServer&, Client& client, net::Frame frame) {
        switch (frame.id) {
            case Proto::C2S_HeartBeat: return client.Send(Proto::S2C_HeartBeat);
            case Proto::C2S_EnterGame: return Enter(client, Parse<Proto::Status>(frame));
            case Proto::C2S_MutilMine: RequireLogin(client, frame); return Dig(client);
            default: return;
        }
    }

private:
    struct Miner {
        int64_t gold = 0;
        size_t digs = 0;
    };

    void Enter(Client& client, const Proto::Status& request) {
        // Ids start at 1, since 0 means not logged in. Accounts are never removed, so the size
        // plus one is always unused.
        const auto nextId = static_cast<uint32_t>(m_Accounts.size() + 1);
        // An existing account keeps its id, as emplace does not replace it: "a" gets 1, "b" gets
        // 2, and "a" again gets 1 while the computed 3 is dropped.
        client.player = m_Accounts.emplace(request.account_id(), nextId).first->second;

        Proto::Status status;
        status.set_id(client.player);
        status.set_account_id(request.account_id());
        status.set_name(request.name());
        // The first login creates the miner here with no gold; a later one finds what was dug
        // before.
        status.add_moneys(m_Miners[client.player].gold);
        status.add_i32(m_ChatPort);
        status.set_day_timeatamp(Now());
        client.Send(Proto::S2C_EnterGame, status.SerializeAsString());
    }

    void Dig(Client& client) {
        Miner& miner = m_Miners[client.player];
        // The count of digs belongs to the account and not the connection, so a new login goes on
        // where the last stopped. Eight digs make a round worth 5 + 8 + 3 + 20 = 36 gold, and the
        // ninth yields 5 again.
        const Find find = kSeam[miner.digs++ % std::size(kSeam)];
        if (find.item == kGold) miner.gold += find.count;

        Proto::LootItem loot;
        loot.set_id(find.item);
        // This is what the one dig found. The total is told only at EnterGame.
        loot.set_count(find.count);
        client.Send(Proto::S2C_MutilMine, loot.SerializeAsString());
    }

    uint16_t m_ChatPort;
    std::map<std::string, uint32_t> m_Accounts;
    std::map<uint32_t, Miner> m_Miners;
};

class Chat {
public:
    void operator()(FrameServer& server, Client& client, net::Frame frame) {
        switch (frame.id) {
            case Proto::KeepAliveRequest: return client.Send(Proto::KeepAliveResponse);
            case Proto::LoginChatRequest: return Login(client, Parse<Proto::XJChatObjInfo>(frame));
            case Proto::SendChatMessageRequest:
                RequireLogin(client, frame);
                return Say(server, client, Parse<Proto::WorldChat>(frame));
            default: return;
        }
    }

private:
    void Login(Client& client, const Proto::XJChatObjInfo& player) {
        // A login as 0 would look like no login to RequireLogin and Broadcast.
        if (player.player_id() == 0) throw base::Error("a chat login needs a player id");
        client.player = player.player_id();
        // A later login with the same id replaces the name, also for connections that are already
        // open under it.
        m_Names[client.player] = player.player_name();
        client.Send(Proto::LoginChatResponse, player.SerializeAsString());
    }

    void Say(FrameServer& server, Client& client, const Proto::WorldChat& request) {
        Proto::WorldChat line;
        // The sender's id and name come from the login; whatever the request holds besides its
        // content is ignored.
        line.mutable_data()->set_id(client.player);
        line.mutable_data()->set_name(m_Names[client.player]);
        line.set_timestamp(Now());
        line.set_content(request.content());
        // Queued before the notice, so the sender gets the response first and then its own line,
        // being one of those the broadcast reaches.
        client.Send(Proto::SendChatMessageResponse);
        server.Broadcast(Proto::ChatMessageNotice, line.SerializeAsString());
    }

    std::map<uint32_t, std::string> m_Names;
};

}  // namespace

FrameServer::Handler GameServer(uint16_t chatPort) {
    // Each call makes a handler with empty accounts, which the returned function then owns.
    return Game(chatPort);
}

FrameServer::Handler ChatServer() {
    return Chat();
}

}  // namespace adit::serve
