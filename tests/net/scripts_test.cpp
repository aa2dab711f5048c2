/*
 * Runs Lua scripts against the host functions and checks what they return, log or raise. The Miner
 * tests start a game server and a chat server in the process, and the script logs in to the first,
 * which tells it the port of the second. Scripts work through event listeners that set globals,
 * and the C++ side steps the game until such a global has its value. The other tests need no login
 * and cover the scene switch that drives the sessions, the server and device clocks, shared battle
 * data and a client that sends too early.
 */
#include <gmock/gmock.h>

#include "base/date_format.h"
#include "net/client_session.h"
#include "serve/game_servers.h"
#include "support/schema_file.h"
#include "support/test_game.h"

namespace adit::net {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// A scene with m_DriveSessions set. Without it a connect stays unfinished however often the game
// steps, as the SessionOperations test shows.
test::Content WithSessions() {
    return {.files = {{"scenes/Main.scene.json", R"({"objects": [{"name": "AppMain", "components": [
        {"type": "AppMain", "m_DefaultConfigVariant": "main", "m_DriveSessions": true}]}]})"}}};
}

// The script's login variable holds the next step: connect() sets it to enter the game, and the
// S2C_EnterGame listener swaps in the chat login before it dials the chat server. The one S2C_Code
// listener runs whichever is current, so the swap has to come before that second connect. The
// globals finds, me, ready and heard are what the tests wait for.
constexpr const char* kMiner = R"lua(
local bus, pb = LuaEventManager.Instance, require "pb"
pb.loadfile(schemaPath)
local function id(name) return pb.enum("Proto.MsgID", name) end
local function on(name, listener) bus:AddEventListener(id(name), listener) end
bus:RegisterMsgPair(id "C2S_MutilMine", id "S2C_MutilMine")
bus:RegisterMsgPair_Chat(id "SendChatMessageRequest", id "SendChatMessageResponse")
finds = {}

-- Both sessions hand over their key message under the same id, so they log in one after the other.
local login
on("S2C_Code", function() login() end)

function connect(key)
  login = function()
    host:SendMessage(id "C2S_EnterGame", pb.encode("Proto.Status", { account_id = "7", name = "Ada" }))
  end
  host:ConnectServer(gameAddress, "7", key, 1)
end
on("S2C_EnterGame", function(body)
  me = pb.decode("Proto.Status", body)
  host:SetClientSessionState(4)
  host:SetServerTime(me.day_timeatamp, 0)
  login = function()
    local player = pb.encode("Proto.XJChatObjInfo", { player_id = me.id, player_name = me.name })
    host:SendMessage_Chat(id "LoginChatRequest", player)
  end
  host:ConnectServer_Chat("127.0.0.1:" .. me.i32[1], "7", "token", 1)
end)
on("LoginChatResponse", function() host:SetClientSessionState_Chat(4) ready = true end)

function dig() host:SendMessage(id "C2S_MutilMine", "") end
on("S2C_MutilMine", function(body)
  local loot = pb.decode("Proto.LootItem", body)
  table.insert(finds, loot.id .. "x" .. loot.count)
end)

function say(text)
  host:SendMessage_Chat(id "SendChatMessageRequest", pb.encode("Proto.WorldChat", { content = text }))
end
on("ChatMessageNotice", function(body)
  local line = pb.decode("Proto.WorldChat", body)
  heard = line.data.name .. ": " .. line.content
end)
)lua";

// The members start in order, because the game server is built with the chat server's port and the
// constructor needs both the game and the server's port. By the end of the constructor both logins
// are done.
struct Miner : testing::Test {
    Miner() {
        // These globals must exist before kMiner runs, since the script loads the schema on its
        // second line. The blanks around the host name check that the address is trimmed.
        game.Run(fmt::format("schemaPath, gameAddress = '{}', ' localhost :{}'", test::SchemaFile(), server.Port()));
        game.Run(kMiner);
        game.Run("connect('token')");
        game.RunUntilLua("ready");
    }

    serve::FrameServer chat{0, serve::ChatServer()};
    serve::FrameServer server{0, serve::GameServer(chat.Port())};
    test::TestGame game{WithSessions()};
};

TEST_F(Miner, LogsInDigsChatsAndKeepsItsGoldOverAReconnect) {
    game.Run("say('Glück auf')");
    // Mining is a registered request and reply pair, and a second paired request is refused while
    // one is pending, so each dig waits for its find.
    for (int dig = 1; dig <= 3; ++dig) {
        game.Run("dig()");
        game.RunUntilLua(fmt::format("#finds == {} and heard", dig));
    }
    // Item 1 turns up as 5 and 8, which add up to the 13 read from moneys[1] after the reconnect.
    EXPECT_EQ(game.Run("return table.concat(finds, ' '), heard"), "1x5 2x2 1x8, Ada: Glück auf");

    // A heartbeat is due after 30 seconds. Once its reply is in, both sessions have a lag above
    // zero.
    game.Step(1, 31);
    game.RunUntil(
        [] { return ClientSession::Instance().LagTime() > 0 && ClientSession_Chat::Instance().LagTime() > 0; }, 1e-6);

    // The new key makes the running session connect again, as the same parameters would be
    // ignored. Clearing me first keeps the wait below from ending on the old login.
    game.Run("me = nil connect('new token')");
    game.RunUntilLua("me");
    EXPECT_EQ(game.Run("return me.moneys[1]"), "13");
}

TEST_F(Miner, AFailingListenerOfOneSessionDoesNotHoldUpTheOther) {
    // Past the deadline of the login, every tick of the game session ends in this listener.
    game.Step(1, 11);
    // The listener puts state 3 back before it raises its error, so the next tick finds the login
    // overdue again and fails again.
    game.Run(R"(
        LuaEventManager.Instance:AddEventListener(10005, function()
          host:SetClientSessionState(3)
          error("the listener fails")
        end)
        host:SetClientSessionState(3))");
    game.Run("say('still here')");
    game.RunUntilLua("heard");
    // Each also matches an empty list, hence the separate check that errors were raised at all.
    EXPECT_THAT(game.TakeErrors(), AllOf(Not(testing::IsEmpty()), Each(HasSubstr("the listener fails"))));
}

TEST(SessionOperations, NothingDrivesTheSessionsUnlessTheSceneSaysSo) {
    test::TestGame game;
    game.Run("host:ConnectServer('no port', 'a', 'k', 3)");
    EXPECT_EQ(ClientSession::Instance().Status(), ESessionStatus::ESS_None);
    EXPECT_THAT(game.ErrorOf("host:ConnectServer('127.0.0.1:x', 'a', 'k', 3)"), HasSubstr("not a number"));

    // The port follows the last colon and blanks are trimmed, so this address splits into ::1 and
    // 7000.
    game.Run("host:ConnectServer_Chat(' ::1 :7000', 'a', 'k', 3)");
    game.Step(3);
    EXPECT_EQ(game.CountLogged("IP = ::1, port = 7000"), 1);
    // Three steps later the attempt is still at its start, because no component of a scene drives
    // the session.
    EXPECT_EQ(ClientSession_Chat::Instance().Status(), ESessionStatus::ESS_Connect);
    EXPECT_EQ(ClientSession_Chat::Instance().ServerID, 3);
}

TEST(TimeOperations, OnlyTheEditorShiftsTheServerClock) {
    for (const engine::BuildKind build :
         {engine::BuildKind::Release, engine::BuildKind::Development, engine::BuildKind::Editor}) {
        const bool editor = build == engine::BuildKind::Editor;
        test::TestGame game({.build = build});
        game.Run("host:SetServerTime(1000, 8) host:SetGMServerTime(60)");
        // The offset of 60 counts in the editor alone, 1000 + 60 = 1060, and the call with false
        // leaves it out there too.
        EXPECT_EQ(game.Run("return host:GetCurrentServerTime(), host:GetNowTicksByServerTime(false)"),
                  editor ? "1060, 1000" : "1000, 1000");

        const std::string refused = game.ErrorOf("ServerTimeManager.Instance.GMTimeOffset = 3600");
        if (editor)
            EXPECT_EQ(refused, "");
        else
            EXPECT_THAT(refused, HasSubstr("ServerTimeManager.GMTimeOffset: cannot be assigned outside the editor"));
        // An accepted offset replaces the 60, giving 1000 + 3600 = 4600, and is stored in the
        // preferences. The -1 is the default passed in, so it shows that a refused offset was not
        // stored.
        EXPECT_EQ(game.Run("return ServerTimeManager.Instance.GMTimeOffset, host:GetCurrentServerTime(), "
                           "host:GetPlayerPrefsInt('GM_TIME_OFFSET', -1)"),
                  editor ? "3600, 4600, 3600" : "0, 1000, -1");

        // The converted time is 1000 in the editor as well, so the offset of 3600 does not enter
        // it.
        EXPECT_EQ(game.Run("return ServerTimeManager.Instance:UpgradeNowTicks2ServerTicks(host:GetNowTicks())"),
                  "true, 1000");
        EXPECT_THAT(game.ErrorOf("ServerTimeManager()"), HasSubstr("singleton"));
    }
}

TEST(TimeOperations, ScriptsReadTheDeviceClockIdsAndDatesThroughTheHost) {
    test::TestGame game;
    // 68.020 seconds UTC plus two hours is 7268.020 seconds of local time, hence 7268020 once the
    // script has turned it into milliseconds. Scripts get these ticks as seconds, and 62135596800
    // is the span from year 1 to 1970.
    game.Clock().SetUtcNow(base::ParseDateTime("1970-01-01 00:01:08.020"));
    game.Clock().SetLocalOffset(2 * base::DateTime::kTicksPerHour);
    EXPECT_EQ(game.Run(R"(local sinceLocal1970 = host:GetNowTicks() - host:Get1970Ticks()
                          return host:GetSnowRandomID(), host:Get1970Ticks(), math.floor(sinceLocal1970 * 1000 + 0.5))"),
              "1024, 62135596800, 7268020");
    EXPECT_EQ(game.Run(R"(return host:GetNowString("HH:mm:ss.fff"), host:GetUtcNowString("yyyy-MM-dd HH:mm"),
                                 host:GetDateTimeStringBySeconds(1.5, "ss.fff"),
                                 host:GetLocalDateTimeStringByUtcSeconds(0, "HH:mm"))"),
              "02:01:08.020, 1970-01-01 00:01, 01.500, 02:00");
    // ParseDataTime drops the fraction, so a day and 1.9 seconds become 86400 + 1 = 86401, whereas
    // GetDataTimeTicks keeps its 2.5.
    EXPECT_EQ(game.Run(R"(return host:ParseDataTime("1970-01-02 00:00:01.9"),
                                 host:GetDataTimeTicks("1970-01-01 00:00:02.5"), host:GetGMServerTime())"),
              "86401, 2.5, 0");
}

TEST(BattleFrames, AFramesInputsAreSharedWithTheScript) {
    test::TestGame game;
    // The angle is set through input after Add and the id through datas[0]. Reading each back the
    // other way shows one object behind both, and that the list counts from 0.
    EXPECT_EQ(game.Run(R"(
        local frame, input = SynBattleFrame(), MutiplayCtrData()
        frame.datas:Add(input)
        input.angle = 1.5
        frame.datas[0].player_id = 7
        return frame.frame, frame.datas.Count, frame.datas[0].angle, input.player_id)"),
              "0, 1, 1.5, 7");
}

TEST(GameServer, DropsAClientThatDigsBeforeItsLogin) {
    const serve::FrameServer server(0, serve::GameServer(0));
    test::TestGame game(WithSessions());
    // Message 51 brings the key, so the request goes out as soon as the session can send, ahead of
    // any login. Message 2 is the notice of the disconnect.
    game.Run(fmt::format(R"(
        LuaEventManager.Instance:AddEventListener(51, function() host:SendMessage(964) end)
        LuaEventManager.Instance:AddEventListener(2, function() dropped = true end)
        host:ConnectServer("127.0.0.1:{}", "", "", 1))",
                         server.Port()));
    game.RunUntilLua("dropped");
    game.Step();
    EXPECT_THAT(game.TakeErrors(), ElementsAre("message 964 came before the login"));
}

}  // namespace
}  // namespace adit::net
