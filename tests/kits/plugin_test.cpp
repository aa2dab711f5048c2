/*
 * Tests how work reaches the main thread through LoomUtil, and what the plugin's settings answer
 * for a platform. The Loom fixture's actions add letters to ran, so the order of execution reads
 * as a word. Queued work runs when the engine steps, so the tests choose the moment with Step.
 */
#include <thread>

#include <gmock/gmock.h>

#include "engine/resources.h"
#include "kits/plugin/loom_util.h"
#include "kits/plugin/plugin_runtime_ext.h"
#include "support/test_engine.h"

namespace adit::kits {
namespace {

using test::FailureOf;
using testing::ElementsAre;

class Loom : public testing::Test {
protected:
    base::Action Note(char letter) {
        return [this, letter] { ran += letter; };
    }
    static void Fail() { throw base::Error("broken"); }

    test::TestEngine engine;
    std::string ran;
};

TEST_F(Loom, RunsAtOnceOnlyOnTheMainThreadWithNothingQueued) {
    // The thread leaves a in the queue. While something is queued, QueueOnMainThread waits its
    // turn even on the main thread, but RunOnUI runs c at once. The step then runs a, the failure
    // and b, and with the queue empty d runs immediately.
    std::thread([&] { LoomUtil::QueueOnMainThread(Note('a')); }).join();
    EXPECT_FALSE(engine::SceneObject::Find("QMLoom"));

    LoomUtil::QueueOnMainThread(&Fail);
    LoomUtil::QueueOnMainThread(Note('b'));
    LoomUtil::RunOnUI(Note('c'));
    EXPECT_EQ(ran, "c");
    engine.Step();
    LoomUtil::QueueOnMainThread(Note('d'));

    EXPECT_EQ(ran, "cabd");
    EXPECT_THAT(engine.TakeErrors(), ElementsAre("broken"));
}

TEST_F(Loom, DelayedActionsRunInTheOrderAddedAndSurviveAFailingOne) {
    // After 100 steps, a delay counted from the engine's start would already be over; it has to
    // count from the call.
    engine.Step(100);
    std::thread([&] { LoomUtil::QueueOnMainThread(Note('a'), 0.5f); }).join();
    LoomUtil::QueueOnMainThread(&Fail, 0.49f);
    LoomUtil::QueueOnMainThread(Note('b'), 0.48f);

    engine.Step(15);
    EXPECT_EQ(ran, "");
    LoomUtil::AddFrameQueue(Note('1'));
    LoomUtil::AddFrameQueue(Note('2'));
    engine.Step();
    // The three delays have all ended by this step, and a comes before b although its delay is
    // longer. Of the two frame actions, one runs now and the other in a later step.
    EXPECT_EQ(ran, "ab1");
    engine.Step(2);
    EXPECT_EQ(ran, "ab12");
    EXPECT_THAT(engine.TakeErrors(), ElementsAre("broken"));
}

TEST_F(Loom, ADisabledDispatcherIsReplaced) {
    LoomUtil& first = LoomUtil::Current();
    first.SetEnabled(false);
    EXPECT_NE(&LoomUtil::Current(), &first);
}

TEST_F(Loom, EveryTaskCompletesWithItsOutcome) {
    EXPECT_TRUE(LoomUtil::RunTask(Note('a')).Take());
    EXPECT_THROW(LoomUtil::RunTask(nullptr).Take(), TaskCancelled);
    EXPECT_EQ(FailureOf([] { LoomUtil::RunTask(&Fail).Take(); }), "broken");
    EXPECT_EQ(LoomUtil::numThreads(), 0);
    EXPECT_EQ(FailureOf([] { LoomUtil::RunUITask(&Fail).Take(); }), "broken");

    // The lambda must capture nothing, because it is destroyed before the coroutine resumes.
    engine::Task<bool> task = LoomUtil::RunUITask([]() -> engine::Routine { co_await engine::NextFrame(); }());
    EXPECT_TRUE(task.KeepWaiting());
    engine.Step();
    EXPECT_TRUE(task.Take());
    // Both failures are logged as well as rethrown by Take.
    EXPECT_THAT(engine.TakeErrors(), ElementsAre("broken", "broken"));
}

TEST(CommSetting, AnswersForTheRunningPlatformAlsoInTheEditor) {
    for (const auto build : {engine::BuildKind::Release, engine::BuildKind::Editor}) {
        test::TestEngine engine({.files = {{"resources/QMSDKCommonSettings.asset.json", R"({"type": "CommonSetting",
            "PlatformData": [{"Platform": "iOS", "AppID": "i"}, {"Platform": "Android", "AppID": "a"}]})"}},
                                 .build = build});
        CommSetting& setting = *engine::Resources::Find<CommSetting>(CommSetting::AssetName);
        EXPECT_EQ(setting.CurPlatformAppId(), "a");

        // The setter takes the device's platform and the getter the kit's own: IPhone fills the
        // iOS row. WebGL has no row, so it has no time.
        setting.SetUpdateTime(device::RuntimePlatform::IPhone);
        EXPECT_EQ(setting.GetUpdateTime(AppPlatform::iOS), "2024-01-01T00:00:00");
        EXPECT_EQ(setting.GetUpdateTime(AppPlatform::WebGL), std::nullopt);

        EXPECT_EQ(PluginRuntimeExtMgr::RuntimeExt(), PluginRuntimeExtMgr::RuntimeExt());
        EXPECT_EQ(PluginRuntimeExtMgr::RuntimeExt()->GetCommonSettingType()->ShortName(), "CommonSetting");
        EXPECT_FALSE(TypeUtil::GetType("CommonSetting"));
        EXPECT_FALSE(TypeUtil::GetType("Engine.Transform"));
    }
}

}  // namespace
}  // namespace adit::kits
