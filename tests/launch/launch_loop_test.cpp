/*
 * Checks the launch loop at two levels. The first test registers small schedulers, which write to
 * one shared diary as they begin and recover; the others start a whole test game with a Lua script
 * and read the outcome from stored preferences, logged errors or a count of timer ticks. The tests
 * step the engine themselves, so each check sees the frames run before it.
 */
#include <gmock/gmock.h>

#include "core/scheduler_manager.h"
#include "game/time/timer_manager.h"
#include "support/test_game.h"

namespace adit::launch {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct Diary : std::string {};

// The letter makes each Member a type of its own, and so a separate scheduler with its own
// registration.
template <char Letter>
struct Member : core::Scheduler<Member<Letter>> {
    static void Register(int32_t order) { core::SchedulerManager::Register(Member::template AddTo<>, order); }
    static void Note(const char* what) { base::Static<Diary>() += fmt::format("{}{} ", what, Letter); }

    void LaunchBegin() override { Note("begin"); }
    engine::Routine Recovery() override {
        // Suspends once, so the note is written in a later frame and the test has to run the
        // engine until the pass ends.
        co_await engine::NextFrame();
        Note("recover");
    }
};

TEST(LaunchLoop, BeginsUpwardsAndRecoversDownwardsWhateverTheOrderOfRegistration) {
    test::TestEngine engine;
    Member<'B'>::Register(5000);
    Member<'X'>::Register(core::SchedulerManager::kOffLaunchList);
    Member<'A'>::Register(-5);
    core::SchedulerManager::Construct(*engine::SceneObject::Create("AppMain"));

    core::SchedulerManager::LaunchBegin();
    // X is off the launch list and leaves no note, yet its instance can host the routine of the
    // pass.
    const engine::RoutineHandle pass = Member<'X'>::Instance().StartRoutine(core::SchedulerManager::Recovery());
    engine.RunUntil([&] { return !pass.IsRunning(); });

    EXPECT_EQ(base::Static<Diary>(), "beginA beginB recoverB recoverA ");
}

TEST(LaunchLoop, RunsAgainWhileTheAssetsAreDirtyAndHandsOverOnce) {
    // The log is kept in the preferences to outlast the dispose and the second load. The first end
    // raises the count to 1, and 1 < 2 leaves the assets dirty; the second raises it to 2, so the
    // launch enters.
    test::TestGame game({.files = {{test::ScriptPath("Game"), test::DefaultGameScript() + R"(
        local host = LuaToGameInterface.Instance
        local function note(what) host:SetPlayerPrefs("log", host:GetPlayerPrefs("log") .. what .. " ") end
        note "load"
        function Game.OnLaunchEnd()
          note "end"
          host:SetRestartTime(host:GetRestartTimes() + 1)
          Scheduler.AssetScheduler.Instance.AssetsDirty = host:GetRestartTimes() < 2
        end
        function Game.OnDispose() note "dispose" end
        function Game.OnAppPause(paused) note(tostring(paused)) end
        function Game.OnEntered() note "enter" entered = true end)"}}});
    game.Step(5);
    game.App().SetPaused(true);
    game.App().SetPaused(false);

    EXPECT_EQ(game.Run("return host:GetPlayerPrefs('log')"), "load end dispose load end enter true false ");
}

TEST(LaunchLoop, AFailingMemberEndsItWithoutHandingOver) {
    test::TestGame game({.files = {{test::ScriptPath("Game"), test::DefaultGameScript() + "Game.OnLaunchEnd = nil"}}},
                        test::TestGame::kBeforeFirstFrame);

    game.RunUntil([&] { return game.CountLogged("不存在") > 0; });
    game.Step(20);

    EXPECT_THAT(game.TakeErrors(), ElementsAre(HasSubstr("<Game.OnLaunchEnd>不存在!")));
    EXPECT_EQ(game.Run("return entered"), "nil");
}

TEST(AppMain, ASecondOneIsRefusedAndTheFirstStaysInCharge) {
    test::TestGame game;
    int ticks = 0;
    game::TimerManager::Instance().Schedule(0, [&](game::Timer&) { ++ticks; }, true);

    game.Spawn(R"({"name": "AppMain", "components": [{"type": "AppMain", "m_FrameRateUpperLimit": 99}]})");
    game.Step(4);

    EXPECT_THAT(game.TakeErrors(), ElementsAre(HasSubstr("<AppMain> 只允许实例化一个.")));
    // The second one asked for 99. Had it also driven the timers, four frames would have given
    // more than four ticks.
    EXPECT_EQ(game.App().targetFrameRate, 30);
    EXPECT_EQ(ticks, 4);
}

}  // namespace
}  // namespace adit::launch
