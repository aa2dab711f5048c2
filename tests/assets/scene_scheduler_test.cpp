/*
 * Checks that SceneScheduler works through its queue of load and unload tasks in order, raises its
 * events around each change of scene, and goes on after a failure. The fixture records the events
 * as short strings in m_Heard, and the tests step the game until an expected string or number of
 * strings has arrived. Loading is not immediate, so results may be checked only after that
 * stepping.
 */
#include "assets/scene_scheduler.h"

#include <gmock/gmock.h>

#include "assets/asset_scheduler.h"
#include "engine/asset_bundle.h"
#include "support/packing.h"

namespace adit::assets {
namespace {

using engine::ScenePtr;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr auto kSingle = engine::LoadSceneMode::Single;
constexpr auto kAdditive = engine::LoadSceneMode::Additive;

// Members are built in the order of their declaration and destroyed in reverse. m_Heard therefore
// outlives m_Game, and an event raised while the game shuts down still has a list to write to.
class SceneService : public testing::Test {
protected:
    SceneService() {
        // Loaded directly and before the subscriptions below, so this first scene leaves no entry
        // in m_Heard.
        engine::Scenes::Instance().LoadNow("Main", kSingle);
        SceneScheduler::SceneEvents& events = SceneScheduler::Events();
        events.SceneBeforeLoading.Add([this](const std::string& name, auto) { m_Heard.push_back("loading " + name); });
        events.SceneAfterLoaded.Add(
            [this](const ScenePtr& scene, auto) { m_Heard.push_back("loaded " + scene->Name()); });
        events.SceneBeforeUnloading.Add([this](const std::string& name, bool asked) {
            m_Heard.push_back((asked ? "unloading " : "replacing ") + name);
        });
        events.SceneAfterUnloaded.Add([this](const ScenePtr& scene) { m_Heard.push_back("gone " + scene->Name()); });
    }

    void RunUntilHeard(const std::string& event) {
        m_Game.RunUntil([&] { return std::count(m_Heard.begin(), m_Heard.end(), event) > 0; });
        // Two more steps after the event let work that follows it finish, such as the last queued
        // task in the failure test.
        m_Game.Step(2);
    }

    static size_t BundlesAfterCollecting() {
        // Counting after three passes means that a bundle whose release takes more than one of
        // them is gone as well.
        for (int level = 0; level < 3; ++level) AssetScheduler::Instance().GarbageCollection();
        return engine::AssetBundle::AllLoaded().size();
    }

    std::vector<std::string> m_Heard;
    test::TestAssets m_Game{test::Packed({
        {"scenes/Main.scene.json", R"({"objects": []})"},
        {"bundles/mine/Mine.scene.json", R"({"objects": [{"name": "Shaft"}]})"},
        {"bundles/bad/Bad.scene.json", R"({"objects": 1})"},
    })};
    SceneScheduler& m_Scenes = SceneScheduler::Instance();
};

TEST_F(SceneService, TasksRunInOrderAndAnnounceThemselves) {
    m_Scenes.LoadScene("Mine", kAdditive);
    // A Single load may name a scene that is already loaded. It announces both scenes it replaces
    // before it loads, and they are gone before the new Mine is reported: six of the twelve
    // events.
    m_Scenes.LoadScene("Mine", kSingle);
    m_Scenes.LoadScene("Main", kAdditive);
    m_Scenes.UnloadScene("Mine");
    m_Game.RunUntil([&] { return m_Heard.size() == 12; });
    EXPECT_THAT(m_Heard, ElementsAre("loading Mine", "loaded Mine", "replacing Main", "replacing Mine", "loading Mine",
                                     "gone Main", "gone Mine", "loaded Mine", "loading Main", "loaded Main",
                                     "unloading Mine", "gone Mine"));
}

TEST_F(SceneService, ASceneHoldsItsBundleForAsLongAsItIsLoaded) {
    const size_t before = BundlesAfterCollecting();
    m_Scenes.LoadScene("Mine", kSingle);
    RunUntilHeard("loaded Mine");
    EXPECT_TRUE(engine::SceneObject::Find("Shaft"));
    // The scene itself must keep the bundle in use, because the test holds no reference of its own
    // while collecting.
    EXPECT_EQ(BundlesAfterCollecting(), before + 1);

    m_Scenes.LoadScene("Main", kSingle);
    RunUntilHeard("loaded Main");
    EXPECT_EQ(BundlesAfterCollecting(), before);
}

TEST_F(SceneService, AFailedTaskIsLoggedAndTheNextOneRuns) {
    // Main is the one loaded scene here, so it can neither be unloaded nor added a second time.
    // Both tasks fail before they raise an event.
    m_Scenes.UnloadScene("Main");
    m_Scenes.LoadScene("Main", kAdditive);
    m_Scenes.LoadScene("Nowhere", kSingle);
    m_Scenes.LoadScene("Bad", kSingle);
    m_Scenes.LoadScene("Mine", kAdditive);
    // Queued behind Mine, so its error arrives during the extra steps of RunUntilHeard.
    m_Scenes.UnloadScene("Bad");
    RunUntilHeard("loaded Mine");
    EXPECT_THAT(
        m_Game.TakeErrors(),
        ElementsAre(
            ">>>> SceneScheduler: [Main]场景卸载失败 无法卸载最后一个场景 (the scene cannot be unloaded: it is the "
            "last one)",
            ">>>> SceneScheduler: [Main]场景加载失败 场景已存在 (the scene cannot be loaded: it is loaded already)",
            HasSubstr("未知的资源"),
            ">>>> SceneScheduler: [Nowhere]场景加载失败 资源加载失败 (the scene cannot be loaded: its asset failed)",
            HasSubstr("bad.scene.json"),
            ">>>> SceneScheduler: [Bad]场景加载失败 场景异常 (the scene cannot be loaded: it did not load)",
            ">>>> SceneScheduler: [Bad]场景卸载失败 场景无效 (the scene cannot be unloaded: there is no such scene)"));
}

TEST_F(SceneService, ASubscriberMayQueueATaskAndFail) {
    // The new task waits behind the running one: "loading Mine" comes after "loaded Main". The
    // exception is logged and does not stop the replacement. Loading Mine is additive and replaces
    // nothing, so this handler runs once and does not queue without end.
    const base::Subscription subscription = SceneScheduler::Events().SceneBeforeUnloading.Subscribe([&](auto, bool) {
        m_Scenes.LoadScene("Mine", kAdditive);
        EXPECT_THAT(m_Heard, ElementsAre("replacing Main"));
        throw base::Error("subscriber failed");
    });
    m_Scenes.LoadScene("Main", kSingle);
    RunUntilHeard("loaded Mine");
    EXPECT_THAT(m_Heard, ElementsAre("replacing Main", "loading Main", "gone Main", "loaded Main", "loading Mine",
                                     "loaded Mine"));
    EXPECT_THAT(m_Game.TakeErrors(), ElementsAre("subscriber failed"));
}

}  // namespace
}  // namespace adit::assets
