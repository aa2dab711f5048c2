#include <regex>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "app/script_error_bar.h"
#include "assets/utilities.h"
#include "base/file.h"
#include "base/text.h"
#include "engine/render/bitmap.h"
#include "engine/ui/text_block.h"
#include "support/content_server.h"
#include "support/pictures.h"
#include "support/process.h"

// A new user's usual mistakes, made in a game that starts as the README's does, from the sample's first scene, and run
// by the real programs.
namespace adit::app {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// The script that answers the launch's questions, and `entered`, the Lua that runs once the launch is over.
std::string GameScript(std::string_view entered) {
    return fmt::format(R"lua(
Game, SDKManager = {{}}, {{}}
local host = LuaToGameInterface.Instance
function Game.Boot()
  local bus = LuaEventManager.Instance
  local function answer(question) question.Table:Set("sure", "true") question:Response() end
  bus:AddEventListener(GlobalVariable.Event_ConnectSelectServer_Message, answer)
  bus:AddEventListener(GlobalVariable.Event_Hotfix_Message, answer)
  bus:AddEventListener(GlobalVariable.Event_Account_Message, answer)
  bus:AddEventListener(GlobalVariable.Event_GamePlay_EnterGame, function() {} end)
end
GameManager = {{ UIManager = {{ OnPanelOpenSuccess = function() end, OnPanelDestroy = function() end,
  OnPanelOpenFailure = function(name, why) print("refused " .. name .. ": " .. why) end }} }}
function Game.GetLanguageType() return "trans_en" end
function Game.OnLaunchEnd() end
function Game.OnDispose() end
function Game.BQSendEvent_C(name, value) end
function SDKManager.InitCallBack(status) end
)lua",
                       entered);
}

/// A source folder made as the README makes one, with more files, packed; and the servers that it is pointed at.
class UsersGame {
public:
    /// The content server fails `versionFailures` requests for the version before it answers.
    explicit UsersGame(const std::string& entered, const std::map<std::string, std::string>& more = {},
                       int versionFailures = 0) {
        const fs::path source = m_Folder / "game";
        create_directories(source);
        for (const char* part : {"settings.json", "scenes", "resources"})
            fs::copy(fs::path(ADIT_SOURCE_FOLDER) / "sample/game" / part, source / part, fs::copy_options::recursive);
        m_Folder.Write("game/version.txt", "1.0.0");
        m_Folder.Write("game/config/Translate.json", R"([{"id": "Common_CheckResource", "transEn": "Checking"},
            {"id": "Common_DownloadVersionFile", "transEn": "Fetching"}, {"id": "Common_Downloading", "transEn": "Loading"}])");
        m_Folder.Write("game/scripts/Game.lua", GameScript(entered));
        for (const auto& [path, content] : more) m_Folder.Write("game/" + path, content);

        test::Process pack({test::ProgramPath("adit-pack"), "package", source, m_Folder / "package"});
        EXPECT_EQ(pack.Wait(), 0) << pack.Output();
        if (versionFailures > 0) m_Server.Inject("/version", test::Fault::ServerError, versionFailures);
        m_Server.Answer("/version", "1.0.0");
    }

    std::vector<std::string> Command(const std::vector<std::string>& options = {"--headless"}) const {
        std::vector<std::string> command = {test::ProgramPath("adit"), m_Folder / "package", "--data",
                                            m_Folder / "data"};
        for (const auto& [key, value] : m_Server.Settings())
            command.insert(command.end(), {"--set", key + "=" + value});
        command.insert(command.end(), options.begin(), options.end());
        return command;
    }

    const test::TempFolder& Folder() const { return m_Folder; }
    test::ContentServer& Server() { return m_Server; }

private:
    test::TempFolder m_Folder;
    test::ContentServer m_Server;
};

/// The lines of the log that hold the text.
std::vector<std::string> LinesWith(const std::string& output, std::string_view text) {
    std::vector<std::string> lines;
    for (const std::string& line : base::Split(output, '\n'))
        if (line.find(text) != std::string::npos) lines.push_back(line);
    return lines;
}

TEST(ScriptMistakes, AMissingSoundPictureOrTemplateIsToldOnceForEachCallAndWhy) {
    // The panel's template names a picture of a bundle that its own bundle does not depend on.
    const UsersGame game(
        R"lua(
  print("sound " .. host:PlaySound("dong", false))
  local image = Engine.SceneObject("Picture"):AddComponent(Engine.UI.Image)
  print("sprite " .. tostring(image:SetSprite("assets/art/ruby.png")))
  ScriptHost.UIManager.OpenPanel("Gem")
  ScriptHost.UIManager.OpenPanel("Gem")
  host:Quit()
)lua",
        {{"bundles/ui/gem/Gem_uipkg.template.json", R"({"components": [{"type": "UIRect"}],
                              "children": [{"components": [{"type": "Image", "sprite": "assets/art/ruby.png"}]}]})"},
         {"bundles/ui/gem/bundle.json", R"({"dependencies": ["bundles/art"]})"},
         {"bundles/art/ruby.png", base::ReadFile(ADIT_SOURCE_FOLDER "/sample/game/bundles/art/rock.png")}});
    // adit-pack refuses a template whose picture the game would not find, so the package loses the dependency after.
    const fs::path manifest =
        game.Folder() / "package/StreamingAssets/cache" / assets::Utilities::LocalManifestFileName();
    const std::string packed = base::ReadFile(manifest);
    const std::string bare = base::ReplaceAll(packed, R"("Dependencies":["bundles/art"])", R"("Dependencies":[])");
    ASSERT_NE(bare, packed);
    base::WriteFileAtomically(manifest, bare);
    test::Process adit(game.Command());
    ASSERT_EQ(adit.Wait(60), 0) << adit.Output();
    const std::string& log = adit.Output();

    // A sound that no bundle has takes a player, whose id comes back; the log says why nothing plays, once.
    EXPECT_THAT(LinesWith(log, "[info] sound "), ElementsAre(HasSubstr("sound 8")));
    // Each refusal names the script's line that asked, as a script's error does, with the traceback below it.
    EXPECT_THAT(LinesWith(log, "[dong]"),
                ElementsAre(testing::EndsWith("[error] Game.lua:11: [dong] 未知的资源 (no sound has this name)")));
    EXPECT_THAT(log, HasSubstr("(no sound has this name)\nstack traceback:\n\tGame.lua:11: in function"));
    EXPECT_THAT(LinesWith(log, "more time"), IsEmpty()) << log;
    EXPECT_THAT(LinesWith(log, "once more"), IsEmpty()) << log;

    EXPECT_THAT(LinesWith(log, "sprite "), ElementsAre(HasSubstr("sprite false")));
    EXPECT_THAT(
        LinesWith(log, "不符合命名规范"),
        ElementsAre(HasSubstr(
            "Game.lua:13:  SpriteName [assets/art/ruby.png] 不符合命名规范 (a sprite's name is Prefix_Name, of the "
            "atlas VQ_Prefix_atlaspkg. A picture gets a name in an atlas")));

    // Both tries hear what the template lacks, though the second loads nothing and logs nothing.
    const auto refusal =
        AllOf(HasSubstr("refused Gem: cannot load the asset \"assets/ui/gem/gem_uipkg.template.json\""),
              HasSubstr("there is no asset \"assets/art/ruby.png\""));
    EXPECT_THAT(LinesWith(log, "refused"), ElementsAre(refusal, refusal));
    EXPECT_THAT(LinesWith(log, "[error] Game.lua:14: cannot load the asset"), ElementsAre(Not(HasSubstr("refused"))));
}

TEST(ScriptMistakes, AMisspeltPanelSoundSpriteOrMethodGetsTheNearestNameThatExists) {
    const std::string png = base::ReadFile(ADIT_SOURCE_FOLDER "/sample/game/bundles/art/rock.png");
    const UsersGame game(
        R"lua(
  host:PlaySound("clik", false)
  ScriptHost.UIManager.OpenPanel("InfoPanel")
  Engine.SceneObject("Picture"):AddComponent(Engine.UI.Image):SetSprite("Icon_Gld")
  local digger, frames = Engine.SceneObject("Digger"):AddComponent(ScriptHost.LuaBehaviour), 0
  Beats.Update:AddListener(function()
    frames = frames + 1
    if frames == 1 then digger:RegisterUpdate(function() end) end
    if frames == 3 then host:Quit() end
  end)
)lua",
        {{"bundles/sound/click.wav", base::ReadFile(ADIT_SOURCE_FOLDER "/sample/game/bundles/sound/pick.wav")},
         {"bundles/ui/info/Info_uipkg.template.json", R"({"components": [{"type": "UIRect"}]})"},
         {"bundles/art/rock.png", png},
         {"bundles/art/VQ_Icon_atlaspkg.atlas.json", R"({"sprites": {"Icon_Gold": "assets/art/rock.png"}})"}});
    test::Process adit(game.Command());
    ASSERT_EQ(adit.Wait(60), 0) << adit.Output();
    for (const char* said :
         {"[clik] 未知的资源 (no sound has this name; the nearest is \"click\")",
          "refused InfoPanel: there is no panel \"InfoPanel\": no template is named InfoPanel_uipkg; "
          "the nearest is \"Info\"",
          "Sprite [Icon_Gld] 请求失败 (the atlas VQ_Icon_atlaspkg has no such sprite; the nearest is "
          "\"Icon_Gold\")",
          "attempt to call method 'RegisterUpdate' (a nil value); the nearest is \"ReigsterUpdate\"",
          "[error] Game.lua:12: there is no panel \"InfoPanel\""})
        EXPECT_THAT(LinesWith(adit.Output(), said), testing::SizeIs(1)) << said << '\n' << adit.Output();
}

TEST(ScriptMistakes, AnIntegerPreferenceRefusesAFractionAsItRefusesAText) {
    const UsersGame game(R"lua(
  for _, value in ipairs({1.5, "5", 2}) do
    local ok, why = pcall(host.SetPlayerPrefsInt, host, "k", value)
    print(tostring(value) .. " " .. (ok and "kept" or why) .. ", read " .. host:GetPlayerPrefsInt("k", 7))
  end
  host:Quit()
)lua");
    test::Process adit(game.Command());
    ASSERT_EQ(adit.Wait(60), 0) << adit.Output();
    const std::string refused = "LuaToGameInterface.SetPlayerPrefsInt: expected (string, integer), got (string, ";
    EXPECT_THAT(LinesWith(adit.Output(), "[info] "),
                AllOf(Contains(AllOf(HasSubstr("[info] 1.5 " + refused + "the number 1.5), read 7"))),
                      Contains(AllOf(HasSubstr("[info] 5 " + refused + "string), read 7"))),
                      Contains(HasSubstr("[info] 2 kept, read 2"))));
}

TEST(ScriptMistakes, TheEditorShowsAScriptErrorThatTheGameGoesOnAfterOverTheGame) {
    // An error in each of three frames, and the game goes on; 40 frames later its last picture is kept.
    const UsersGame game(R"lua(
  local frames = 0
  Beats.Update:AddListener(function()
    frames = frames + 1
    if frames <= 3 then error("the digger broke") end
    if frames == 40 then Engine.Application.Quit() end
  end)
)lua");
    const auto run = [&](const std::vector<std::string>& options) {
        const fs::path picture = game.Folder() / "last.png";
        test::Process adit(game.Command(options));
        EXPECT_EQ(adit.Wait(60), 0) << adit.Output();
        EXPECT_THAT(LinesWith(adit.Output(), "the digger broke"), testing::Not(IsEmpty()));
        return engine::Bitmap::FromPng(base::ReadFile(picture));
    };
    const std::vector<std::string> headless = {"--headless", "--uncapped", "--screenshot",
                                               (game.Folder() / "last.png").string()};
    std::vector<std::string> editor = headless;
    editor.push_back("--editor");

    // The band lies over the bottom of the screen, which the sample's first scene leaves black.
    const auto bandRows = [](const engine::Bitmap& picture) {
        int rows = 0;
        while (rows < picture.Height() && picture.At(0, rows) != test::kBlack) ++rows;
        return rows;
    };
    EXPECT_EQ(bandRows(run(headless)), 0);
    EXPECT_GT(bandRows(run(editor)), 3 * ScriptErrorBar::kFontSize);
}

TEST(ScriptMistakes, TheEditorShowsAHostsRefusalAsItShowsAScriptError) {
    const UsersGame game(R"lua(
  local frames = 0
  Beats.Update:AddListener(function()
    frames = frames + 1
    if frames == 2 then host:PlaySound("dong", false) end
    if frames == 40 then Engine.Application.Quit() end
  end)
)lua");
    const fs::path picture = game.Folder() / "last.png";
    test::Process adit(game.Command({"--headless", "--uncapped", "--editor", "--screenshot", picture.string()}));
    ASSERT_EQ(adit.Wait(60), 0) << adit.Output();
    EXPECT_THAT(LinesWith(adit.Output(), "[error]"), ElementsAre(HasSubstr("[error] Game.lua:14: [dong]")));
    // The band lies over the bottom of the screen, which the sample's first scene leaves black.
    const engine::Bitmap last = engine::Bitmap::FromPng(base::ReadFile(picture));
    EXPECT_NE(last.At(0, 0), test::kBlack);
}

// What the scripts find in the globals, but for the libraries and the game's own, is in the reference: each
// table whose name no heading starts, and each member of a table that the binding's own Lua makes.
TEST(ScriptsReference, ListsEveryTableThatTheScriptsCanReach) {
    const UsersGame game(R"lua(
  local own = { Game = true, SDKManager = true, GameManager = true, _G = true, package = true, string = true,
    table = true, math = true, io = true, os = true, debug = true, coroutine = true, bit = true, jit = true,
    lpeg = true }
  local seen, names = {}, {}
  local function walk(value, name, depth)
    if type(value) ~= "table" or seen[value] or depth > 4 then return end
    seen[value] = true
    names[#names + 1] = name
    for key, inner in pairs(value) do
      if type(key) == "string" then
        if name == "Routine" or name == "Beats" then names[#names + 1] = name .. "." .. key end
        walk(inner, name .. "." .. key, depth + 1)
      end
    end
  end
  for key, value in pairs(_G) do
    if type(key) == "string" and not own[key] then walk(value, key, 1) end
  end
  table.sort(names)
  print("reachable " .. table.concat(names, " "))
  host:Quit()
)lua");
    test::Process adit(game.Command());
    ASSERT_EQ(adit.Wait(60), 0) << adit.Output();
    const std::vector<std::string> lines = LinesWith(adit.Output(), "[info] reachable ");
    ASSERT_EQ(lines.size(), 1u) << adit.Output();
    const std::string reference = base::ReadFile(ADIT_SOURCE_FOLDER "/docs/scripting-reference.md");
    const auto heading = [&](std::string_view name) { return reference.find(fmt::format("\n### `{}`\n", name)); };
    const auto scope = [&](std::string_view name) { return reference.find(fmt::format("\n### `{}.", name)); };
    std::vector<std::string> missing;
    std::vector<std::string> names = base::Split(lines[0].substr(lines[0].find(" reachable ") + 11), ' ');
    for (const std::string& name : names) {
        const size_t dot = name.rfind('.');
        const std::string parent = dot == std::string::npos ? "" : name.substr(0, dot);
        const bool member = parent == "Routine" || parent == "Beats";
        // A table inside a class is one of its members, which its own lines list.
        if (!member && !parent.empty() && scope(parent) == std::string::npos) continue;
        const bool listed = member ? reference.find("    " + name) != std::string::npos
                                   : heading(name) != std::string::npos || scope(name) != std::string::npos;
        if (!listed) missing.push_back(name);
    }
    EXPECT_THAT(names, testing::IsSupersetOf({"Beats", "Routine.WaitSeconds", "Engine", "LuaToGameInterface"}));
    EXPECT_THAT(missing, IsEmpty());
}

TEST(UsersLog, EveryLineOfTheSystemsOwnInChineseSaysItInEnglishTooAndAnAddressStaysOnItsOwnLine) {
    // The server selection fails once, and so does the content server, so the launch says much.
    UsersGame game("  host:Quit()\n", {}, 1);
    game.Server().Inject("/gameArea", test::Fault::ServerError, 1);
    test::Process adit(game.Command());
    ASSERT_EQ(adit.Wait(60), 0) << adit.Output();
    const std::vector<std::string> lines = base::Split(adit.Output(), '\n');

    // Whatever follows the last Chinese character of a line is where its gloss must be.
    const std::regex gloss(R"( \([A-Za-z][^()]*\))");
    int chinese = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::u32string wide = engine::DecodeUtf8(lines[i]);
        const auto last =
            std::find_if(wide.rbegin(), wide.rend(), [](char32_t c) { return c >= 0x4e00 && c <= 0x9fff; });
        if (last == wide.rend()) continue;
        ++chinese;
        EXPECT_TRUE(std::regex_search(engine::EncodeUtf8(std::u32string(last.base(), wide.end())), gloss)) << lines[i];
        if (lines[i].find("连接选择服 (") != std::string::npos) {
            EXPECT_THAT(lines.at(i + 1), testing::StartsWith("http://")) << "the address stays on its own line";
        }
    }
    EXPECT_GE(chinese, 8) << adit.Output();
    const auto logged = [&](std::string_view text) {
        return std::ranges::any_of(lines, [&](const std::string& line) { return line.find(text) != line.npos; });
    };
    for (const char* said :
         {"连接选择服 (", "连接选择服结束[", "开始请求版本号 (", "弹出请求失败提示 (", "确认请求失败 ("})
        EXPECT_TRUE(logged(said)) << said;
}

}  // namespace
}  // namespace adit::app
