/*
 * Boots the game with its scripts in bundles or in plain folders and checks where modules are
 * found, how a boot fails or repeats, and how scripts use assets, scenes and config variants. Test
 * content is packed first and then started by TestGame, after which the results are read from Lua
 * or from the file reader directly. That reader is reached through one shared instance, so
 * changing its bundles affects later requires in the same game.
 */
#include <gmock/gmock.h>

#include "assets/config/config_scheduler.h"
#include "engine/application.h"
#include "script/lua_file_utils.h"
#include "support/test_game.h"

namespace adit::script {
namespace {

using test::TestGame;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

/// A development build that reads its scripts from bundles, and so needs no server.
test::Content FromBundles(const test::Sources& sources, const std::string& variant = "main") {
    test::Content content = test::Packed(test::WithLaunchSources(sources));
    // Written after packing, so this scene stays outside the bundles. The variant is pasted into
    // the JSON as it is and must need no escaping.
    content.files["scenes/Main.scene.json"] = R"({"objects": [{"name": "AppMain", "components": [{"type": "AppMain",
        "m_AssetBundle": true, "m_LuaBundle": true, "m_DefaultConfigVariant": ")" +
                                              variant + R"("}]}]})";
    return content;
}

TEST(ScriptBundles, AModuleIsTheFirstAssetThatEndsInItsName) {
    test::Content content = FromBundles({
        {"scripts/UI/View/Shop.lua", "return 'view'"},
        {"scripts/Z/Shop.lua", "return 'z'"},
        // It comes first in name order: only the "/" in front of a module's name keeps it out.
        {"scripts/A/Workshop.lua", "return 'workshop'"},
        {"scripts/Z/Both.lua", "return 'code'"},
        {"config/main/Both.lua", "return 'config'"},
        {"config/main/Prices.lua", "return 'main prices'"},
        {"config/vn/Prices.lua", "return 'vn prices'"},
    });
    // Added after packing, so it exists only as a loose file, which the bundle lookup below must
    // not see.
    content.files[test::ScriptPath("Plain")] = "return 'plain'";
    TestGame game(content);

    // Case is ignored, and among several matches the first in name order wins, so SHOP finds the
    // View script and not the one in Z. The code bundle is searched before the config bundle, as
    // Both shows.
    EXPECT_EQ(game.Run("return require 'SHOP', require 'Z.Shop', require 'Both', (require 'Prices')"),
              "view, z, code, main prices");
    EXPECT_EQ(LuaFileUtils::Instance()->ReadFile("View/Shop.lua"), "return 'view'");
    // "Shop.lua" ends in "hop.lua", but a match has to begin at a folder boundary. The message
    // names config because it is the last bundle tried.
    EXPECT_THAT(game.ErrorOf("require 'hop'"), HasSubstr("no asset 'hop.lua' in the bundle 'config'"));
    EXPECT_NE(game.ErrorOf("require 'Plain'"), "");

    // Reusing the name "code" replaces that bundle, so Both now comes from config and Shop is no
    // longer found.
    LuaFileUtils::Instance()->AddSearchBundle("code", assets::ConfigScheduler::Instance().ConfigBundle());
    EXPECT_EQ(LuaFileUtils::Instance()->ReadFile("Both"), "return 'config'");
    EXPECT_FALSE(LuaFileUtils::Instance()->ReadFile("Shop"));
}

TEST(ScriptBundles, WithoutReadableCodeTheBootFailsAndSaysWhy) {
    test::Content missing = FromBundles({});
    missing.files.erase(test::BuiltInBundlePath("bundles/lua/code"));
    test::Content wrongKey = FromBundles({});
    wrongKey.settings["scriptKey"] = "fedcba9876543210";

    const std::pair<test::Content, std::string> cases[] = {{missing, "cannot open"},
                                                           {wrongKey, "assets/lua/game.lua: "}};
    for (const auto& broken : cases) {
        TestGame game(broken.first, TestGame::kBeforeFirstFrame);
        // The game is handed over before its first frame, so the boot has to be driven until the
        // launcher reports something.
        game.RunUntil([&] { return game.CountLogged("Launcher") > 0; });
        EXPECT_THAT(game.TakeErrors().back(), HasSubstr(broken.second));
    }
}

TEST(ScriptBundles, PlainScriptsAreAlsoFoundInTheVariantsFolder) {
    TestGame game({.files = {{"Documents/main/Prices.lua", "return 'main prices'"}}});
    EXPECT_EQ(game.Run("return (require 'Prices')"), "main prices");
}

TEST(ScriptReader, LooksInTheHostsFoldersInTheirOrderAndNowhereElse) {
    TestGame game;
    const std::string data = engine::Application::Instance().DataPath().string();
    std::string expected;
    // The order matters, because the first folder with a match wins. The expected text is one
    // unbroken block, so a folder that is moved, or added in between, fails the test.
    for (const char* folder :
         {"/ScriptHost/Binding/Lua", "/ScriptHost/Binding/Lua/protobuf", "/BuildResData/ResLua/message",
          "/BuildResData/ResLua/UILogic", "/BuildResData/ResLua/UILogic/Base", "/BuildResData/ResLua/UILogic/View",
          "/BuildResData/ResLua/UILogic/Widget", "/BuildResData/ResLua/SvnVersion", "/BuildResData/ResLua/Common",
          "/BuildResData/ResLua/Manager", "/Documents/main"})
        expected += "\n\tno file '" + data + folder + "/Shop/Nowhere.lua'";

    EXPECT_THAT(game.ErrorOf("require 'Shop.Nowhere'"), HasSubstr("cannot open Shop/Nowhere" + expected));
}

TEST(ScriptReader, FollowsItsPatternsAndTakesAbsoluteNamesAsTheyAre) {
    test::TestEngine engine;
    const test::TempFolder folder;
    folder.Write("a/Shop.lua", "return 'a'");
    folder.Write("b/Shop.lua", "return 'b'");
    const std::string a = (folder / "a/?.lua").string();
    const std::string b = (folder / "b/?.lua").string();
    LuaLoader reader;
    reader.beZip = false;

    EXPECT_TRUE(reader.AddSearchPath(a));
    // A pattern already listed is refused, even when it is asked to go to the front.
    EXPECT_FALSE(reader.AddSearchPath(a, true));
    EXPECT_EQ(reader.ReadFile("Shop.lua"), "return 'a'");
    // The flag puts the pattern in front, so b now hides a. The name works with or without its
    // ending.
    EXPECT_TRUE(reader.AddSearchPath(b, true));
    EXPECT_EQ(reader.ReadFile("Shop"), "return 'b'");
    EXPECT_TRUE(reader.RemoveSearchPath(b));
    EXPECT_FALSE(reader.RemoveSearchPath(b));
    EXPECT_EQ(reader.FindFile("Shop"), (folder / "a/Shop.lua").string());
    // An absolute name only gets its ending and is not checked for existence, whereas a relative
    // name that matches nothing gives no value.
    EXPECT_EQ(reader.FindFile("/no/such/Shop"), "/no/such/Shop.lua");
    EXPECT_EQ(reader.FindFile(""), "");
    EXPECT_FALSE(reader.FindFile("Stall"));
    EXPECT_FALSE(reader.ReadFile("/no/such/Shop"));
    // Characters past the fifth wrap around and are added to the start: "f" goes onto "a" (97 +
    // 102 = 199) and "g" onto "b" (201).
    EXPECT_EQ(LuaFileUtils::StringToKey("abcdefg"), (std::array<uint8_t, 5>{'a' + 'f', 'b' + 'g', 'c', 'd', 'e'}));

    // Dispose also gives up the shared instance, and reads through the object then find nothing.
    reader.Dispose();
    EXPECT_EQ(LuaFileUtils::Instance(), nullptr);
    EXPECT_FALSE(reader.ReadFile("Shop"));
}

TEST(ScriptBundles, DirtyAssetsBootTheScriptsAgainOnFreshBundles) {
    // The count is kept in the player preferences because Lua globals are lost with each boot.
    // Passes 1 and 2 mark the assets dirty and cause another boot; pass 3 does not, which ends the
    // loop.
    TestGame game(FromBundles({{"scripts/Game.lua", test::DefaultGameScript() + R"(
        function Game.OnLaunchEnd()
            local host = LuaToGameInterface.Instance
            local passes = (tonumber(host:GetPlayerPrefs("passes")) or 0) + 1
            host:SetPlayerPrefs("passes", tostring(passes))
            print("pass " .. passes)
            Scheduler.AssetScheduler.Instance.AssetsDirty = passes < 3
        end)"}}));
    EXPECT_EQ(game.CountLogged("pass "), 3);
}

TEST(ScriptBundles, ABlankDefaultVariantRefusesToStart) {
    // The constructor itself throws, and the message names both the scene file and the field to
    // correct.
    EXPECT_THAT(test::FailureOf([] { TestGame game(FromBundles({}, " ")); }),
                AllOf(HasSubstr("Main.scene.json"), HasSubstr("m_DefaultConfigVariant")));
}

TEST(ScriptBundles, TheConfigAsksTheScriptsForTheLanguageAndTellsThemOfItsVariant) {
    TestGame game(
        FromBundles({{"config/main/Translate.json", R"([{"id": "hi", "transEn": "Hi", "transDe": "Hallo"}])"}}));
    EXPECT_EQ(assets::ConfigScheduler::Instance().GetLanguage("hi"), "Hi");
    game.Run("function Game.GetLanguageType() return 'trans_de' end");
    // The language is asked for again on each lookup, so the redefined function takes effect at
    // once.
    EXPECT_EQ(assets::ConfigScheduler::Instance().GetLanguage("hi"), "Hallo");

    assets::ConfigScheduler::Instance().SwitchConfigVariant("vn");
    // The comparison ignores case: "VN" is already the current variant, while "main" would now be
    // a switch.
    EXPECT_EQ(game.Run("return host:IsNeedSwitchConfig('VN'), host:IsNeedSwitchConfig('main')"), "false, true");
}

TEST(ScriptBundles, ScriptsHoldAssetsThroughATerminal) {
    TestGame game(
        FromBundles({{"bundles/a/Note.txt", "hello"}, {"bundles/a/Cart.template.json", R"({"name": "Cart"})"}}));
    game.Run(R"(
        terminal = Scheduler.AssetScheduler.AssetTerminal(0, 0)
        handle = terminal:RequestAssetAsync("Note", "", function(loaded) answer = loaded end))");
    // The callback arrives in a later frame, so the handle's asset may be read only after this
    // wait.
    game.RunUntilLua("answer");
    EXPECT_EQ(
        game.Run("return answer == handle, answer.Asset.text, terminal.Active, terminal:RequestAssetSync('Cart').name"),
        "true, hello, true, Cart");
    // The handle is disposed once it has been released and a collection has run.
    EXPECT_EQ(game.Run(R"(
        local service = Scheduler.AssetScheduler.Instance
        terminal:ReleaseAsset(handle)
        service:GarbageCollection(0)
        terminal:Close()
        return handle.IsDisposed, terminal.Active, service.CurrentVersion, AssetVersion("1.2.3.x").VersionTag)"),
              "true, false, 1.0.0, x");
}

TEST(ScriptBundles, ScriptsChangeScenesAndHearOfIt) {
    TestGame game(FromBundles({{"bundles/mine/Mine.scene.json", R"({"objects": []})"}}));
    game.Run(R"(
        heard = {}
        local function note(...) for _, value in ipairs {...} do heard[#heard + 1] = tostring(value) end end
        Game.OnLevelLoaded, Game.OnLevelWasUnloaded, Game.BeforeLevelUnloaded = note, note, note
        Scheduler.SceneScheduler.SceneBeforeLoading:AddListener(function(name) note("loading", name) end)
        Scheduler.SceneScheduler.Instance:LoadScene("Mine", Engine.LoadSceneMode.Single))");
    game.RunUntilLua("#heard == 9");
    // The old scene is announced first, then the loading of Mine, then the old scene's unloading
    // and the arrival of Mine: nine values in all.
    EXPECT_EQ(game.Run("return table.concat(heard, ' ')"), "0 LaunchScene false loading Mine 0 LaunchScene 0 Mine");

    game.Run("Game.BeforeLevelUnloaded = nil Scheduler.SceneScheduler.Instance:LoadScene('Mine', 0)");
    // Without the removed handler the second load adds six values and not nine, so 9 + 6 = 15. Its
    // absence is logged once and does not stop the load.
    game.RunUntilLua("#heard == 15");
    EXPECT_THAT(game.TakeErrors(), ElementsAre("<Game.BeforeLevelUnloaded>不存在!"));
}

}  // namespace
}  // namespace adit::script
