#include "script/lua_manager.h"

#include <gmock/gmock.h>

#include "script/game_to_lua_interface.h"
#include "support/test_game.h"

namespace adit::script {
namespace {

using test::FailureOf;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(LuaManager, RequireFindsNativeModulesAndPackageScriptsAndNothingElse) {
    const test::TempFolder elsewhere;
    elsewhere.Write("stray.lua", "return 1");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.Path());
    test::TestGame game({.files = {{"BuildResData/ResLua/UILogic/Shop/Stall.lua", "return ..."},
                                   {test::ScriptPath("Broken"), "return ("}}});

    EXPECT_EQ(game.Run("return require 'Shop.Stall'"), "Shop.Stall");
    EXPECT_EQ(game.Run(R"(return require("cjson").decode("[4]")[1], require("cjson.safe").decode("{"),
        require("bit").band(6, 3), require("lpeg").P("a"):match("ab"), type(require("socket.core").tcp))"),
              "4, nil, 2, 2, function");
    EXPECT_THAT(game.ErrorOf("require 'stray'"), HasSubstr("cannot open stray"));
    EXPECT_THAT(game.ErrorOf("require 'Broken'"), HasSubstr("Broken.lua:1:"));
    std::filesystem::current_path(before);
}

TEST(LuaManager, WithoutAVmCallsDoNothingAndQueriesAreEmpty) {
    test::TestGame game;
    LuaManager& host = core::Base::LuaManager();
    GameToLuaInterface& scripts = GameToLuaInterface::Instance();
    EXPECT_EQ(FailureOf([&] { Util::CallMethod("Game", "Nope"); }), "<Game.Nope>不存在!");
    EXPECT_EQ(FailureOf([&] { scripts.GetPlayerID(); }), "<Game.GetPlayerID>不存在!");
    const lua::ScriptFunction kept = host.GetFunction("Game.Boot");

    host.Dispose();

    EXPECT_FALSE(kept);
    EXPECT_THAT(FailureOf([&] { kept.Call(); }), HasSubstr("closed"));
    EXPECT_TRUE(Util::CallMethod("Game", "Nope").empty());
    EXPECT_EQ(scripts.GetLanguageType(), "");
    EXPECT_TRUE(scripts.GetTeamBuffIDs({1}).empty());
    EXPECT_EQ(FailureOf([&] { host.DoString("return 1"); }), "Lua虚拟机未启动");
}

TEST(LuaManager, TypedQueriesConvertAndCheckTheAnswer) {
    test::TestGame game;
    game.Run(R"(
        BuffManagerManager = { GetTeamBuffIDs = function(races) return { races[2], 2.5, "3", 4, 5, 6, 7, 8, 9, 10, 11 } end }
        function Game.GetPlayerLevel() return -7.9 end
        function Game.GetReplaySeed() seed = (seed or 0) + 1 return seed end
        function Game.GetPlayerName() return 5 end)");
    GameToLuaInterface& scripts = GameToLuaInterface::Instance();

    EXPECT_THAT(scripts.GetTeamBuffIDs({8, 9}), ElementsAre(9, 2, 3, 4, 5, 6, 7, 8, 9, 10));
    EXPECT_EQ(scripts.GetPlayerLevel(), -7);
    EXPECT_EQ(scripts.GetReplaySeed(), 2);
    EXPECT_THAT(FailureOf([&] { scripts.GetPlayerName(); }), HasSubstr("expected a string"));
}

TEST(LuaManager, ASecondRebootReplacesTheVmAndKeepsOnePump) {
    test::TestGame game;
    LuaManager& host = core::Base::LuaManager();
    game.Run("old = true Beats.Update:AddListener(function() print('old beat') end)");

    host.StartRoutine(host.Reboot());
    game.Step(2);

    EXPECT_EQ(game.Run("return old, type(Game)"), "nil, table");
    EXPECT_EQ(game.CountLogged("old beat"), 0);
    EXPECT_EQ(host.Owner().GetComponents<lua::ScriptPump>().size(), 1u);
}

TEST(LuaManager, AScriptMayDestroyTheHostOfItsOwnVm) {
    test::TestGame game;
    core::Base::LuaManager().GetLuaState()->Globals().Set("manager", core::Base::LuaManager());

    EXPECT_EQ(game.Run("Engine.Object.DestroyImmediate(manager) return 'still running'"), "still running");

    EXPECT_FALSE(LuaManager::Find());
    game.Step(2);
}

}  // namespace
}  // namespace adit::script
