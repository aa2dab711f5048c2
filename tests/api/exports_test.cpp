#include <gmock/gmock.h>

#include "base/text.h"
#include "support/test_game.h"

namespace adit::api {
namespace {

TEST(Exports, EachHostClassIsInItsScopeAndTheHostsOwnStayHidden) {
    const std::pair<const char*, const char*> exported[] = {
        {"_G",
         "LuaToGameInterface LuaEventManager BezierMover RoleManager MutiplayCtrData SynBattleFrame "
         "AnimationEventRepeater UIDrag CameraDepthBuffer LuaDefine GlobalVariable NavMeshAgentPath NavMeshAgentAction "
         "AnimPos GuideCanvasRaycastFilter ScreenSafeArea Injector ServerTimeManager AssetVersion CloseSelfLogic Base "
         "Singleton<LuaToGameInterface> Singleton<LuaEventManager> Singleton<ServerTimeManager>"},
        {"ScriptHost", "Util AppConst LuaHelper LuaBehaviour UIManager ElementBehaviour PanelBehaviour"},
        {"Vuvoro.UI", "UIPropertyData"},
        {"Vuvoro.IO", "Casual_File"},
        {"AnimationEventRepeater", "AnimationEventAction"},
        {"NuboTool", "MaterialMap"},
        {"CasualUtility", "SceneObjectPoolManager"},
        {"Utilities", "CrossShareWaitNotifier EasyCrossShareTable ActivityDebutController"},
        {"Utilities.ActivityDebutController", "CustomEvent"},
        {"Scheduler",
         "RuntimeScheduler AccountScheduler AssetScheduler HotfixScheduler SceneScheduler Scheduler<RuntimeScheduler> "
         "Scheduler<AccountScheduler> Scheduler<AssetScheduler> Scheduler<HotfixScheduler> Scheduler<SceneScheduler>"},
        {"Scheduler.AssetScheduler", "AssetTerminal"},
    };
    std::vector<std::string> expected;
    for (const auto& [scope, classes] : exported)
        for (const std::string& name : base::Split(classes, ' ')) expected.push_back(std::string(scope) + '.' + name);
    test::TestGame game;

    // Only a class's table has a text for its metatable.
    const std::string found = game.Run(R"(
        local names, seen = {}, { [_G] = true, [package] = true, [Engine] = true, [Ads] = true }
        local function walk(scope, path)
          for name, value in pairs(scope) do
            if type(value) == "table" and not seen[value] then
              seen[value] = true
              if type(getmetatable(value)) == "string" then names[#names + 1] = path .. "." .. name end
              walk(value, path == "_G" and name or path .. "." .. name)
            end
          end
        end
        walk(_G, "_G")
        return table.concat(names, " "))");

    EXPECT_THAT(base::Split(found, ' '), testing::UnorderedElementsAreArray(expected));
    EXPECT_EQ(game.Run(R"(
        local object = Engine.SceneObject()
        return host.m_BoolMap, host.CompressPrefix, host.CreatePayData, host.OnLoginCallback,
               ScriptHost.Util.CheckRuntimeFile, ScriptHost.Util.Add, ScriptHost.Util.Get, object.TryGetComponent,
               GameToLuaInterface, UrlConfigBase, ContantVariable, Casual_LuaShortcut)"),
              "nil, nil, nil, nil, nil, nil, nil, nil, nil, nil, nil, nil");
}

TEST(Exports, ASingletonIsNotConstructedASecondTime) {
    test::TestGame game;
    for (const std::string name : {"LuaToGameInterface", "LuaEventManager", "ServerTimeManager"})
        EXPECT_THAT(game.ErrorOf(name + "()"), testing::HasSubstr("You have tried to create a new singleton")) << name;
}

}  // namespace
}  // namespace adit::api
