/*
 * Follows scene changes from the request to the loaded bundle, with Lua callbacks noting what they
 * are told. A request takes effect in the next frame, so each one is followed by a Step before the
 * result is read. The changes build on each other: mine must be loaded before town can replace it.
 */
#include <gmock/gmock.h>

#include "engine/scenes.h"
#include "game/scenes/ca_scene_manager.h"
#include "game/scenes/game_manager.h"
#include "support/packing.h"
#include "support/test_game.h"

namespace adit::game {
namespace {

TEST(LogicScene, AChangeTakesLeaveOfTheOldSceneAndLoadsTheNewOneFromItsBundle) {
    test::TestGame game(
        test::Packed(test::WithLaunchSources({{"bundles/mine/mine.scene.json", R"({"objects": [{"name": "Shaft"}]})"},
                                              {"bundles/town/town.scene.json", R"({"objects": [{"name": "Inn"}]})"}})));
    // Calls with id 0 are left out of the list, so only notices with a real id count.
    game.Run(R"(
        told = {}
        for name in ("OnLevelLoaded BeforeLevelUnloaded OnLevelWillUnload OnLevelWasUnloaded"):gmatch("%S+") do
          Game[name] = function(id, scene) if id ~= 0 then told[#told + 1] = name .. ":" .. scene end end
        end)");
    GameManager& manager = GameManager::Instance();
    EXPECT_EQ(manager.CurScene(), nullptr);

    manager.RequestChangeLogic(7, "mine");
    game.Step();
    EXPECT_TRUE(engine::SceneObject::Find("Shaft"));
    // The reference is used again after the change to town, so the old scene object has to outlive
    // its replacement.
    LogicSceneBase& scene = *manager.CurScene();
    scene.OnLevelLoadEnd(0);
    scene.OnLevelUnloaded(0);
    scene.OnLevelBeforeUnload(0);
    EXPECT_TRUE(scene.IsInit());

    manager.RequestChangeLogic(8, "town");
    game.Step();
    EXPECT_FALSE(scene.IsInit());
    EXPECT_FALSE(engine::SceneObject::Find("Shaft"));
    // BeforeLevelUnloaded comes last in spite of its name, after OnLevelWasUnloaded.
    EXPECT_EQ(game.Run("return unpack(told)"),
              "OnLevelLoaded:mine, OnLevelWillUnload:mine, OnLevelWasUnloaded:mine, BeforeLevelUnloaded:mine");

    manager.RequestChangeLogic(9, "");
    game.Step();
    // An empty name is refused with an error, and the current scene stays loaded.
    EXPECT_THAT(game.TakeErrors(), testing::ElementsAre("Change Scene Error! ConfigId:9, name:"));
    EXPECT_TRUE(engine::SceneObject::Find("Inn"));

    CASceneManager::Instance().LoadLevelAsync("mine");
    game.Step();
    EXPECT_EQ(engine::Scenes::Instance().Active()->Name(), "mine");
}

}  // namespace
}  // namespace adit::game
