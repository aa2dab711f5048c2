/*
 * Checks the Lua host and the typed calls that C++ makes into scripts: module lookup, conversion
 * of answers, and what happens when the VM is closed, rebooted or destroyed from inside. The large
 * table test swaps the script modules for recorders, so each C++ operation is judged by the text
 * of the calls it makes and by how it converts a prepared reply. Recorder state lives in the Lua
 * globals "calls" and "reply", which are reset before each row.
 */
#include "script/lua_manager.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/scene_object.h"
#include "script/game_to_lua_interface.h"
#include "support/test_game.h"

namespace adit::script {
namespace {

using test::FailureOf;
using testing::ElementsAre;
using testing::HasSubstr;

// The working directory is moved to a folder holding stray.lua, because a stock Lua search path
// also looks there. The host must not find that script.
TEST(LuaManager, RequireFindsNativeModulesAndPackageScriptsAndNothingElse) {
    const test::TempFolder elsewhere;
    elsewhere.Write("stray.lua", "return 1");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.Path());
    test::TestGame game({.files = {{"BuildResData/ResLua/UILogic/Shop/Stall.lua", "return ..."},
                                   {test::ScriptPath("Broken"), "return ("}}});

    // A chunk's "..." is the name given to require, so the result shows both that the dot became a
    // folder separator and that the script receives its dotted name.
    EXPECT_EQ(game.Run("return require 'Shop.Stall'"), "Shop.Stall");
    // The calls in the middle of the list give one value each, so the error text of the safe
    // decoder is dropped and nil remains. band(6, 3) is 110 and 011, which gives 2, and the lpeg
    // match returns the position after "a", also 2.
    EXPECT_EQ(game.Run(R"(return require("cjson").decode("[4]")[1], require("cjson.safe").decode("{"),
        require("bit").band(6, 3), require("lpeg").P("a"):match("ab"), type(require("socket.core").tcp))"),
              "4, nil, 2, 2, function");
    EXPECT_THAT(game.ErrorOf("require 'stray'"), HasSubstr("cannot open stray"));
    // A script that is found but does not compile must report its file and line, unlike one that
    // is missing.
    EXPECT_THAT(game.ErrorOf("require 'Broken'"), HasSubstr("Broken.lua:1:"));
    // The directory is process-wide state, and the temporary folder goes away with this test, so
    // later tests need the old one back.
    std::filesystem::current_path(before);
}

TEST(LuaManager, WithoutAVmCallsDoNothingAndQueriesAreEmpty) {
    test::TestGame game;
    LuaManager& host = core::Base::LuaManager();
    GameToLuaInterface& scripts = GameToLuaInterface::Instance();
    // While the VM runs, a missing script function is an error that names the module and the
    // function. The same calls are repeated below without a VM, where they are silent.
    EXPECT_EQ(FailureOf([&] { Util::CallMethod("Game", "Nope"); }), "<Game.Nope>不存在!");
    EXPECT_EQ(FailureOf([&] { scripts.GetPlayerID(); }), "<Game.GetPlayerID>不存在!");
    // Taken while the VM is alive, to see what becomes of a reference that outlives it.
    const lua::ScriptFunction kept = host.GetFunction("Game.Boot");

    host.Dispose();

    // A kept reference turns false once its VM is gone, so callers can test it first. Calling it
    // regardless throws and does not quietly return nothing.
    EXPECT_FALSE(kept);
    EXPECT_THAT(FailureOf([&] { kept.Call(); }), HasSubstr("closed"));
    // Absence of the VM is checked before absence of the function: the name that threw above now
    // gives an empty result.
    EXPECT_TRUE(Util::CallMethod("Game", "Nope").empty());
    EXPECT_EQ(scripts.GetLanguageType(), "");
    EXPECT_TRUE(scripts.GetTeamBuffIDs({1}).empty());
    // Running source text has no harmless empty answer, so this one still throws without a VM.
    EXPECT_EQ(FailureOf([&] { host.DoString("return 1"); }), "Lua虚拟机未启动");
}

TEST(LuaManager, TypedQueriesConvertAndCheckTheAnswer) {
    test::TestGame game;
    // The replies mix types on purpose: fractions, a numeric string, a number where text is
    // expected, and eleven items for a list that ends at ten. GetReplaySeed counts its own calls.
    game.Run(R"(
        BuffManagerManager = { GetTeamBuffIDs = function(races) return { races[2], 2.5, "3", 4, 5, 6, 7, 8, 9, 10, 11 } end }
        function Game.GetPlayerLevel() return -7.9 end
        function Game.GetReplaySeed() seed = (seed or 0) + 1 return seed end
        function Game.GetPlayerName() return 5 end)");
    GameToLuaInterface& scripts = GameToLuaInterface::Instance();

    // The first item is races[2], so 9 proves that the argument list arrived in order. Then 2.5
    // becomes 2, "3" becomes 3, and the eleventh item is left out.
    EXPECT_THAT(scripts.GetTeamBuffIDs({8, 9}), ElementsAre(9, 2, 3, 4, 5, 6, 7, 8, 9, 10));
    // The fraction is cut toward zero; rounding down would give -8.
    EXPECT_EQ(scripts.GetPlayerLevel(), -7);
    // One query calls the script function twice and returns the second answer, so a script
    // function with side effects runs them twice.
    EXPECT_EQ(scripts.GetReplaySeed(), 2);
    // Numbers are not turned into text here, although Lua itself would do so freely.
    EXPECT_THAT(FailureOf([&] { scripts.GetPlayerName(); }), HasSubstr("expected a string"));
}

/// Answers every call of one of these modules, and of the global GetBannerID, with the global `reply`, and writes it
/// down as "Module.Function(arguments)". A table argument is written as its items between braces.
constexpr std::string_view kRecorder = R"lua(
    calls = {}
    local function text(value)
        if type(value) ~= "table" then return tostring(value) end
        local items = {}
        for i, item in ipairs(value) do items[i] = tostring(item) end
        return "{" .. table.concat(items, ",") .. "}"
    end
    local function recorder(name)
        return function(...)
            local arguments = {}
            for i = 1, select("#", ...) do arguments[i] = text((select(i, ...))) end
            calls[#calls + 1] = name .. "(" .. table.concat(arguments, ",") .. ")"
            return reply
        end
    end
    for _, module in ipairs {
    "UpdateLogic", "Game", "HerolistUI", "SkillCultivationUI", "WorldMapUI", "BattleUI", "WorldMapTipUI",
        "LoginManager", "BattlePVPUI", "SDKManager", "XJ_MainUI", "PlayerInfo", "QZ_BattlefieldUI",
        "BuffManagerManager", "ChallengeLevelManager", "VQ_LoadingUI"
}
do
        _G[module] = setmetatable({}, { __index = function(_, name) return recorder(module .. "." .. name) end })
    end
    GetBannerID = recorder "GetBannerID"
    info = { "info" })lua";

// Brings results of different types to one text form, so that all rows can be compared as strings.
// Lists are joined with commas and have no braces, so an empty list looks the same as an empty
// string.
template <class T>
std::string Shown(const T& value) {
    // A string also has begin(), so it must be excluded from the list branch; otherwise "Ada"
    // would come out as "A,d,a".
    if constexpr (std::is_same_v<T, bool>)
        return value ? "true" : "false";
    else if constexpr (requires { value.begin(); } && !std::is_convertible_v<T, std::string>)
        return fmt::format("{}", fmt::join(value, ","));
    else
        return fmt::format("{}", value);
}

// Wraps a query so that rows with different return types fit one table. Nothing is called until
// the row runs, because the reply has to be in place first.
template <class Operation>
std::function<std::string()> Asks(Operation operation) {
    return [operation] { return Shown(operation(GameToLuaInterface::Instance())); };
}

// The counterpart for operations without a result. It returns an empty string, which is why these
// rows expect "" as their result.
template <class Operation>
std::function<std::string()> Tells(Operation operation) {
    return [operation] {
        operation(GameToLuaInterface::Instance());
        return std::string();
    };
}

TEST(GameToLuaInterface, EachOperationCallsItsOwnScriptFunction) {
    test::TestGame game;
    // This replaces Game and the other modules with recorders and creates "info", so it must come
    // before the global is fetched below.
    game.Run(kRecorder);
    // Holds the same table that the recorder script made. Passed back as an argument, it is
    // written as "{info}", its single item between braces.
    const lua::ScriptTable info = core::Base::LuaManager().GetLuaState()->Globals().Get("info").AsTable();
    // An engine object reaches the script as an object that prints its type and name, which is the
    // text expected in the OnCenterOver row.
    const engine::Handle<engine::SceneObject> centre = engine::SceneObject::Create("Centre");
    using G = GameToLuaInterface;

    struct Row {
        std::function<std::string()> operation;
        // Lua source, not a value: it is pasted into an assignment, so a text reply needs its own
        // quotes, as in "'Ada'".
        const char* reply;
        // The full list of calls in order, separated by spaces. It may hold two calls or be empty,
        // so extra calls fail the row as well as missing ones.
        std::string calls;
        std::string result;
    };
    // Script names must match letter for letter and often differ from the C++ name: CloseLoading
    // calls CloseLoading2, and AddGoldNum calls AddGlodNum. Some operations are not one to one:
    // ShowBossProgressBar tells two modules, LoginByFB calls none, and SdkLogoutCallBack drops its
    // argument. List limits differ too: GetAdvantureBuffs returns all eleven items, while
    // GetTeamBuffIDs, GetChallengeBuffIDs and GetBattleAwardBy stop at ten. In the award list,
    // true is written "True".
    const Row rows[] = {
        {Tells([](G& g) { g.CheckResourceOK(); }), "nil", "UpdateLogic.CheckResourceOK()", ""},
        {Tells([](G& g) { g.ShowClientUpTip(3); }), "nil", "UpdateLogic.ClientVersionTip(3)", ""},
        {Tells([](G& g) { g.CheckHttpError("i"); }), "nil", "UpdateLogic.CheckHttpError(i)", ""},
        {Tells([](G& g) { g.CheckHttpErrorData("i"); }), "nil", "UpdateLogic.CheckHttpErrorData(i)", ""},
        {Tells([](G& g) { g.LoadDataOK(); }), "nil", "UpdateLogic.LoadDataOK()", ""},
        {Tells([](G& g) { g.ShowLoading(); }), "nil", "Game.ShowLoading()", ""},
        {Tells([](G& g) { g.ShowLoading2(); }), "nil", "Game.ShowLoading2()", ""},
        {Tells([](G& g) { g.CloseLoading(); }), "nil", "Game.CloseLoading2()", ""},
        {Tells([](G& g) { g.CloseAllPanel(); }), "nil", "Game.CloseAllPanel()", ""},
        {Tells([](G& g) { g.ChangeMainOK(); }), "nil", "Game.ChangeMainOK()", ""},
        {Tells([](G& g) { g.ShowMessageBoxTip("i"); }), "nil", "Game.ShowMessageBoxTip(i)", ""},
        {Tells([](G& g) { g.GotoCurrentHeroInfo(); }), "nil", "HerolistUI.GotoCurrentInfo()", ""},
        {Tells([](G& g) { g.ShowPlotMovie(); }), "nil", "Game.ShowPlotMovie()", ""},
        {Tells([](G& g) { g.ShowLogin(); }), "nil", "Game.ShowLogin()", ""},
        {Tells([&](G& g) { g.OnCenterOver(centre); }), "nil",
         "SkillCultivationUI.OnCenterOver(Engine.SceneObject \"Centre\")", ""},
        {Tells([](G& g) { g.PopWord("i", 2); }), "nil", "Game.PopWord(i,2)", ""},
        {Tells([](G& g) { g.EliteCloseTip(); }), "nil", "WorldMapUI.EliteCloseTip()", ""},
        {Tells([](G& g) { g.AddGoldNum(5); }), "nil", "BattleUI.AddGlodNum(5)", ""},
        {Tells([](G& g) { g.AddDropItem(6); }), "nil", "BattleUI.AddDropItemNum(6)", ""},
        {Tells([](G& g) { g.SetWorldMapTipState(true); }), "nil", "WorldMapTipUI.SetTipState(true)", ""},
        {Tells([](G& g) { g.SetBattleSceneID(7); }), "nil", "Game.SetBattleSceneID(7)", ""},
        {Tells([](G& g) { g.CheckDataOK(); }), "nil", "LoginManager.CheckDataOK()", ""},
        {Tells([](G& g) { g.ShowBossWarning(8); }), "nil", "BattleUI.ShowBossWarning(8)", ""},
        {Tells([](G& g) { g.ShowBossProgressBar(9); }), "nil",
         "BattleUI.ShowBossProgressBar(9) BattlePVPUI.ShowBossProgressBar(9)", ""},
        {Tells([](G& g) { g.SetHeroState(1, 2); }), "nil", "BattleUI.SetHeroState(1,2)", ""},
        {Tells([](G& g) { g.ShowHeroHead(3); }), "nil", "BattleUI.ShowHero(3)", ""},
        {Tells([](G& g) { g.ShowMiniGameRacingMainUI(); }), "nil", "Game.MiniGameRacingMainUI()", ""},
        {Tells([](G& g) { g.ShowMiniGameQuestGroundUI(); }), "nil", "Game.MiniGameQuestGroundUI()", ""},
        {Tells([](G& g) { g.ShowMinerGameUI(); }), "nil", "Game.MinerGameUI()", ""},
        {Tells([](G& g) { g.ShowMiniGameQuestMainUI(); }), "nil", "Game.MiniGameQuestMainUI()", ""},
        {Tells([](G& g) { g.ShowMiniGameFurnitureStackingMenuUI(); }), "nil", "Game.MiniGameFurnitureStackingMenuUI()",
         ""},
        {Tells([](G& g) { g.ShowMiniGameFurnitureStackingMainUI(); }), "nil", "Game.MiniGameFurnitureStackingMainUI()",
         ""},
        {Tells([](G& g) { g.ShowHeroHead(); }), "nil", "BattleUI.ShowHeroHead()", ""},
        {Tells([](G& g) { g.ShowMissSkill(1.5f); }), "nil", "BattleUI.ShowMissSkill(1.5)", ""},
        {Tells([](G& g) { g.SDKInitCallBack(0); }), "nil", "SDKManager.InitCallBack(0)", ""},
        {Tells([&](G& g) { g.SDKSwitchAccountCallBack(1, info); }), "nil", "SDKManager.SwitchAccountCallBack(1,{info})",
         ""},
        {Tells([](G& g) { g.SDKExitCallBack(); }), "nil", "SDKManager.ExitCallBack()", ""},
        {Tells([&](G& g) { g.PayCallBackIAP(0, info); }), "nil", "SDKManager.PayCallBackIAP(0,{info})", ""},
        {Tells([&](G& g) { g.SDKLoginCallBack(0, info); }), "nil", "SDKManager.LoginCallBack(0,{info})", ""},
        {Tells([](G& g) { g.SDKLoginCallBackJson(1, "{}"); }), "nil", "SDKManager.LoginCallBack(1,{})", ""},
        {Tells([](G& g) { g.SdkLogoutCallBack(1); }), "nil", "SDKManager.LogoutCallBack()", ""},
        {Tells([](G& g) { g.SDKInvalidCallBack(); }), "nil", "SDKManager.InvalidCallBack()", ""},
        {Tells([](G& g) { g.UpdateLogic(); }), "nil", "Game.UpdateLogic()", ""},
        {Tells([](G& g) { g.LogToServer(2, "s"); }), "nil", "Game.LogToServer(2,s)", ""},
        {Tells([](G& g) { g.OrderRetry(1, 2, 3, "j"); }), "nil", "XJ_MainUI.OrderRetry(1,2,3,j)", ""},
        {Tells([](G& g) { g.SendBq("e", "v"); }), "nil", "Game.BQSendEvent_C(e,v)", ""},
        {Tells([](G& g) { g.SendCollectCoin(4); }), "nil", "PlayerInfo.MC2S_QZCollectCoins(4)", ""},
        {Tells([](G& g) { g.SetRealBattleStart(false); }), "nil", "Game.SetRealBattleStart(false)", ""},
        {Tells([](G& g) { g.ShowBattlefieldUI(); }), "nil", "Game.ShowBattlefieldUI()", ""},
        {Tells([](G& g) { g.SendMultiplayMsg(0.25f); }), "nil", "QZ_BattlefieldUI.MC2S_QZSendMutiplayCtrData(0.25)",
         ""},
        {Tells([](G& g) { g.OnLevelWasLoaded(1, "m"); }), "nil", "Game.OnLevelLoaded(1,m)", ""},
        {Tells([](G& g) { g.OnLevelWillUnload(1, "m"); }), "nil", "Game.OnLevelWillUnload(1,m)", ""},
        {Tells([](G& g) { g.OnLevelWasUnloaded(1, "m"); }), "nil", "Game.OnLevelWasUnloaded(1,m)", ""},
        {Tells([](G& g) { g.BeforeLevelUnloaded(1, "m"); }), "nil", "Game.BeforeLevelUnloaded(1,m)", ""},
        {Tells([](G& g) { g.UpdateBossHp(1, 2, 3, 4); }), "nil", "BattleUI.UpdateBossUp(1,2,3,4)", ""},
        {Tells([](G& g) { g.UpdateBossBuff(5, 6); }), "nil", "BattleUI.UpdateBossBuff(5,6)", ""},
        {Tells([](G& g) { g.LoginByFB(); }), "nil", "", ""},
        {Tells([](G& g) { g.OnEscClicked(); }), "nil", "Game.OnEscClicked()", ""},
        {Tells([](G& g) { g.HandleAdvertEvent(1, "a", "b", "c", "d"); }), "nil",
         "SDKManager.HandleAdvertEvent(1,a,b,c,d)", ""},
        {Tells([](G& g) { g.GetRechargeListBack("j"); }), "nil", "SDKManager.GetRechargeListBack(j)", ""},
        {Tells([&](G& g) { g.GetRechargeListBackGp(info); }), "nil", "SDKManager.GetRechargeListBackGp({info})", ""},

        {Asks([](G& g) { return g.HaveSeverStageData(3); }), "true", "Game.HaveSeverStageData(3)", "true"},
        {Asks([](G& g) { return g.BAddProfessionNum(2); }), "false", "BattleUI.BAddProfessionNum(2)", "false"},
        {Asks([](G& g) { return g.GetReplayBattleID(); }), "-7.9", "Game.GetReplayBattleID()", "-7"},
        {Asks([](G& g) { return g.GetReplaySeed(); }), "12", "Game.GetReplaySeed() Game.GetReplaySeed()", "12"},
        {Asks([](G& g) { return g.GetAdvantureBuffs(); }), "{ 1, 2.5, '3', 4, 5, 6, 7, 8, 9, 10, 11 }",
         "Game.GetAdvantureBuffs()", "1,2,3,4,5,6,7,8,9,10,11"},
        {Asks([](G& g) { return g.GetProfessionSkillEnValue(4); }), "5", "Game.GetProfessionSkillEnValue(4)", "5"},
        {Asks([](G& g) { return g.GetProfessionSkillValue(4); }), "6", "Game.GetProfessionSkillValue1(4)", "6"},
        {Asks([](G& g) { return g.GetMyServerID(); }), "9", "PlayerInfo.GetID()", "9"},
        {Asks([](G& g) {
             // The C++ list crosses as a Lua table, hence the inner braces in the expected call.
             // An empty table in reply gives an empty list and so an empty text.
             return g.GetTeamBuffIDs({1, 2});
         }),
         "{}", "BuffManagerManager.GetTeamBuffIDs({1,2})", ""},
        {Asks([](G& g) { return g.GetChallengeBuffIDs(); }), "{ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }",
         "ChallengeLevelManager.GetAllBuffIds()", "1,2,3,4,5,6,7,8,9,10"},
        {Asks([](G& g) { return g.GetPlayerID(); }), "3", "Game.GetPlayerID()", "3"},
        {Asks([](G& g) { return g.GetPlayerName(); }), "'Ada'", "Game.GetPlayerName()", "Ada"},
        {Asks([](G& g) { return g.GetPlayerLevel(); }), "4", "Game.GetPlayerLevel()", "4"},
        {Asks([](G& g) { return g.GetLoadServerDataCompleted(); }), "true", "PlayerInfo.LoadDataOK()", "true"},
        {Asks([](G& g) { return g.GetBattleAwardBy(2); }), "{ 'a', 2, true, 4, 5, 6, 7, 8, 9, 10, 11 }",
         "PlayerInfo.GetBattleAwardBy(2)", "a,2,True,4,5,6,7,8,9,10"},
        {Asks([](G& g) { return g.GetCoinNumberByClickGround(); }), "'12'", "PlayerInfo.GetCoinNumberByClickGround()",
         "12"},
        {Asks([](G& g) { return g.GetLanguageType(); }), "'trans_de'", "Game.GetLanguageType()", "trans_de"},
        {Asks([](G& g) { return g.GetBannerHeight(); }), "0.5", "SDKManager.GetBannerHeight()", "0.5"},
        {Asks([](G& g) { return g.GetBannerID(); }), "'b'", "GetBannerID()", "b"},
        {Asks([](G& g) { return g.GetAutoAddProgress(); }), "0.25", "VQ_LoadingUI.GetAutoAddProgress()", "0.25"},
        {Asks([](G& g) { return g.GetLoadSceneSliderStartValue(); }), "0.75", "Game.GetLoadSceneSliderStartValue()",
         "0.75"},
        {Asks([](G& g) { return g.GetTranslateText("t"); }), "'T'", "Game.GetTranslateText(t)", "T"},
    };
    for (const Row& row : rows) {
        // Clears the record and sets the reply in one assignment. The doubled braces are fmt's
        // escape for a literal pair, so a reply of 5 produces "calls, reply = {}, 5". Braces
        // inside the reply are not parsed, because it is an argument.
        game.Run(fmt::format("calls, reply = {{}}, {}", row.reply));
        // The operation has to run before the record is read. The expected calls are added to the
        // failure message because the loop alone would not tell which row failed.
        EXPECT_EQ(row.operation(), row.result) << row.calls;
        EXPECT_EQ(game.Run("return table.concat(calls, ' ')"), row.calls);
    }
    // The trace depends on the state of the stack, so only its fixed heading is compared.
    EXPECT_THAT(GameToLuaInterface::Instance().LuaDebugTraceback(), testing::StartsWith("stack traceback:"));
}

TEST(LuaManager, ASecondRebootReplacesTheVmAndKeepsOnePump) {
    test::TestGame game;
    LuaManager& host = core::Base::LuaManager();
    // Leaves two marks in the running VM, a global and a listener that prints on each update.
    // Either one would betray a VM that was reused or kept beating.
    game.Run("old = true Beats.Update:AddListener(function() print('old beat') end)");

    // Reboot only supplies the routine; it makes progress when the host runs it, so frames are
    // stepped before the result is checked.
    host.StartRoutine(host.Reboot());
    game.Step(2);

    // "old" is gone, so the globals are new, and Game is a table, so the scripts have been booted
    // again in the new VM.
    EXPECT_EQ(game.Run("return old, type(Game)"), "nil, table");
    EXPECT_EQ(game.CountLogged("old beat"), 0);
    // The pump is a component on the host's own object, which survives the reboot. A second one
    // left there would drive the scripts twice in each frame.
    EXPECT_EQ(host.Owner().GetComponents<lua::ScriptPump>().size(), 1u);
}

TEST(LuaManager, AScriptMayDestroyTheHostOfItsOwnVm) {
    test::TestGame game;
    // Gives the script a handle to the very host that runs it.
    core::Base::LuaManager().GetLuaState()->Globals().Set("manager", core::Base::LuaManager());

    // The host is destroyed while a chunk is still on the stack of its VM. The chunk must still
    // finish and deliver its return value, so the VM cannot be torn down beneath it.
    EXPECT_EQ(game.Run("Engine.Object.DestroyImmediate(manager) return 'still running'"), "still running");

    // The host itself is gone at once, without waiting for a frame. The frames after it show that
    // the game keeps running with no host.
    EXPECT_FALSE(LuaManager::Find());
    game.Step(2);
}

}  // namespace
}  // namespace adit::script
