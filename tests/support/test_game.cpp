/*
 * Fills in what a launch needs and a test has not supplied, then boots the game in the test's
 * process and drives it through Lua. The content passes through WithLaunchDefaults() and
 * WithAddresses() into the TestEngine constructor, and only then does app::Boot() run. Defaults go
 * in with try_emplace() or merge(), which leave a test's own entries alone.
 */
#include "support/test_game.h"

#include "app/boot.h"
#include "script/lua_manager.h"

namespace adit::test {
namespace {

constexpr std::string_view kScriptFolder = "BuildResData/ResLua/Common/";

}  // namespace

std::string ScriptPath(std::string_view name) {
    return fmt::format("{}{}.lua", kScriptFolder, name);
}

// The listeners look up Game.OnQuestion and Game.OnEntered when an event comes, not when Boot()
// adds them, so code appended to this script can replace either one.
std::string DefaultGameScript() {
    return R"lua(
Game = {}
for name in ("OnLaunchEnd OnDispose OnAppPause OnLevelLoaded BeforeLevelUnloaded OnLevelWasUnloaded BQSendEvent_C"):gmatch("%S+") do
  Game[name] = function() end
end
function Game.GetLanguageType() return "trans_en" end
function Game.OnQuestion(question) question:Response() end
function Game.OnEntered() entered = true end
SDKManager = { InitCallBack = function() end }
function Game.Boot()
  for _, id in ipairs { 9000, 9001, 9003 } do
    LuaEventManager.Instance:AddEventListener(id, function(question) Game.OnQuestion(question) end)
  end
  LuaEventManager.Instance:AddEventListener(9002, function() Game.OnEntered() end)
end
)lua";
}

Sources WithLaunchSources(Sources sources) {
    sources.try_emplace("scripts/Game.lua", DefaultGameScript());
    sources.try_emplace("config/Translate.json", R"([
        {"id": "Common_CheckResource", "transEn": "Checking"},
        {"id": "Common_DownloadVersionFile", "transEn": "Fetching the list"},
        {"id": "Common_Downloading", "transEn": "Downloading"}])");
    return sources;
}

Content WithLaunchDefaults(Content content) {
    content.files.try_emplace("scenes/Main.scene.json", R"({"objects": [
        {"name": "AppMain", "components": [{"type": "AppMain", "m_DefaultConfigVariant": "main"}]},
        {"name": "SDKListener", "components": [{"type": "SDKListener"}, {"type": "GooglePayManager"}]}]})");
    content.files.try_emplace("resources/QMDSettings.asset.json",
                              R"({"type": "QMDSetting", "androidData": {"AppID": "100001", "AppKey": "key"}})");
    content.files.try_emplace("scenes/LaunchScene.scene.json", R"({"objects": [
        {"name": "Launcher", "components": [{"type": "Launcher"}]}]})");
    content.files.try_emplace(ScriptPath("Game"), DefaultGameScript());
    // A manifest means that the content is packed already, so it gets only the defaults above.
    if (content.files.contains(BuiltInManifestPath())) return content;

    Sources sources;
    for (const auto& [path, bytes] : content.files)
        if (content.build == engine::BuildKind::Release && path.starts_with(kScriptFolder))
            sources["scripts/" + path.substr(kScriptFolder.size())] = bytes;
    return Packed(WithLaunchSources(std::move(sources)), std::move(content));
}

Content QuietServers::WithAddresses(Content content) {
    if (content.settings.contains("selectServerUrl") && content.settings.contains("updateUrl")) return content;
    if (!m_Server) m_Server.emplace().Answer("/version", "0.0.0");
    // An address that the test has set stays, since merge() adds only missing keys.
    content.settings.merge(m_Server->Settings());
    return content;
}

// QuietServers is the first base, so it exists when the initializer of TestEngine calls
// WithAddresses(), and its server outlives the application.
TestGame::TestGame(Content content, Start start) : TestEngine(WithAddresses(WithLaunchDefaults(std::move(content)))) {
    app::Boot();
    if (start == kEntered) RunUntilEntered();
}

void TestGame::RunUntilEntered() {
    RunUntilLua("entered");
}

std::string TestGame::Run(std::string_view lua) {
    // The line break before "end" keeps a trailing Lua comment from swallowing it. Counting with
    // select('#') preserves nil results: "return 1, nil" comes back as "1, nil".
    const std::string chunk = fmt::format(
        "local host = LuaToGameInterface.Instance local function run() {}\nend "
        "local function join(...) local t = {{...}} for i = 1, select('#', ...) do t[i] = tostring(t[i]) end "
        "return table.concat(t, ', ') end return join(run())",
        lua);
    return core::Base::LuaManager().DoString(chunk).at(0).AsText();
}

std::string TestGame::ErrorOf(std::string_view lua) {
    return FailureOf([&] { Run(lua); });
}

void TestGame::RunUntilLua(std::string_view expression, double frameTime) {
    // The double "not" makes a boolean of any value: 0 or a table gives "true", an unset global
    // gives "false".
    const std::string test = fmt::format("return not not ({})", expression);
    RunUntil(
        [&] {
            // Looked up at each step, because Run() needs a running VM and there may be none yet.
            const engine::Handle<script::LuaManager> host = script::LuaManager::Find();
            return host && host->IsRunning() && Run(test) == "true";
        },
        frameTime);
}

}  // namespace adit::test
