/*
 * Launches games inside the test process and checks how the passes of the launch follow each other
 * and how the AppMain component behaves. Two helpers build the content, one with more Lua and one
 * with a scene whose AppMain has chosen fields. Each test sets up its own game or engine first,
 * steps it, and then reads the outcome from the log, from Lua globals or from the shared
 * singletons.
 */
#include <gmock/gmock.h>

#include "app/app_main.h"
#include "app/boot.h"
#include "assets/asset_scheduler.h"
#include "assets/scene_scheduler.h"
#include "core/scheduler_manager.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "game/time/timer_manager.h"
#include "net/http_manager.h"
#include "support/test_game.h"

namespace adit::app {
namespace {

using core::SchedulerManager;
using engine::BuildKind;
using test::TestGame;
using testing::ElementsAre;
using testing::HasSubstr;

// The text goes after the default script, so a function that it defines takes the place of a
// default one of the same name.
test::Content WithScript(const std::string& script) {
    return {.files = {{test::ScriptPath("Game"), test::DefaultGameScript() + script}}};
}

// The fields are pasted behind a comma in the component's JSON, so an empty text would leave a
// trailing comma. Doubled braces are literal to fmt; the lone pair takes the fields.
test::Content WithAppMain(std::string_view fields, BuildKind build = BuildKind::Development) {
    const std::string scene = fmt::format(R"({{"objects": [
        {{"name": "AppMain", "components": [{{"type": "AppMain", "m_DefaultConfigVariant": "main", {}}}],
          "children": [{{"name": "Console"}}]}},
        {{"name": "SDKListener", "components": [{{"type": "SDKListener"}}]}}]}})",
                                          fields);
    return {.files = {{"scenes/Main.scene.json", scene}}, .build = build};
}

/// Logs each of its calls, and makes the first pass end dirty.
template <char Letter, int32_t Order>
struct Probe : core::Scheduler<Probe<Letter, Order>> {
    static void OnSchedulerRegister() { SchedulerManager::Register(Probe::template AddTo<>, Order); }

    static void Note(std::string_view call) { base::Log::Info("probe {}{}", call, Letter); }

    void OnCreate() override { Note("create"); }
    void LaunchBegin() override { Note("begin"); }
    void LaunchEnd() override {
        Note("end");
        // The exchange gives true once for each probe, so only its first end asks for another
        // pass. Set at every end, the flag would keep the loop going for ever.
        if (std::exchange(firstPass, false)) assets::AssetScheduler::Instance().AssetsDirty = true;
    }
    engine::Routine Launching() override { co_return Note("launch"); }
    engine::Routine Recovery() override { co_return Note("recover"); }

    bool firstPass = true;
};

TEST(Launch, ThePassesRunByOrderAndRepeatAtOnceWhileTheAssetsAreDirty) {
    test::QuietServers servers;
    test::TestEngine game(servers.WithAddresses(
        test::WithLaunchDefaults(WithScript("function Game.OnEntered() print('probe entered') end"))));
    std::string calls;  // with a "|" between two frames
    int64_t lastFrame = 0;
    const base::Subscription listening = base::LogHub::Instance().Received.Subscribe([&](const base::LogLine& line) {
        if (!line.message.starts_with("probe ")) return;
        // Swaps in the current frame and compares the one before, so a bar comes only when the
        // frame has changed. The expected text starts without a bar, which puts the creations in
        // frame 0.
        if (std::exchange(lastFrame, engine::Time::FrameCount()) != engine::Time::FrameCount()) calls += " |";
        calls += line.message.substr(5);
    });
    Probe<'Z', 2000>::OnSchedulerRegister();
    Probe<'X', SchedulerManager::kOffLaunchList>::OnSchedulerRegister();
    Probe<'A', -1>::OnSchedulerRegister();

    Boot();
    game.RunUntil([&] { return calls.ends_with("entered"); });
    game.Step(10);

    // A (-1) comes before Z (2000) although Z registered first; only the recovery runs backwards.
    // Each recovery and each launch routine has a frame of its own, while the begins share one and
    // the ends share one. With no bar between the passes, the second must start in the frame that
    // ended the first. X is created, but no pass calls it.
    const std::string pass = " beginA beginZ | recoverZ | recoverA | launchA | launchZ | endA endZ";
    EXPECT_EQ(calls, " createX createA createZ |" + pass + pass + " entered");
}

TEST(Launch, EveryStepButTheSceneServiceJoinsTheListInItsOrder) {
    const TestGame game({}, TestGame::kBeforeFirstFrame);
    std::vector<std::string> members;
    for (const engine::Handle<engine::Component>& member : SchedulerManager::SchedulerLaunchList())
        members.push_back(base::TypeName(typeid(*member)));

    EXPECT_THAT(members, ElementsAre("RuntimeSchedulerAndroid", "AssetSchedulerBundleAndroid", "ConfigSchedulerBundle",
                                     "UIScheduler", "LuaScheduler", "ReqServerScheduler", "HotfixScheduler",
                                     "AccountScheduler"));
    EXPECT_EQ(base::TypeName(typeid(assets::SceneScheduler::Instance())), "SceneSchedulerBundle");
}

TEST(Launch, AStepThatFailsEndsTheLoopBeforeTheGameIsEntered) {
    TestGame game(WithScript("function Game.OnLaunchEnd() ended = true error('no luck') end"),
                  TestGame::kBeforeFirstFrame);
    // The script sets this global before it raises the error, so the wait ends even though the
    // step fails. The frames after it leave time for a wrong entry to show.
    game.RunUntilLua("ended");
    game.Step(10);

    EXPECT_THAT(game.TakeErrors(), ElementsAre(HasSubstr("no luck")));
    EXPECT_EQ(game.Run("return entered"), "nil");
}

TEST(Launch, TheLaunchSceneLoadedAgainDropsWhatTheScriptsFedAndKeepsTheHostsValues) {
    test::ContentServer server;
    server.Tree().Write("slow", "never whole");
    server.Inject("slow", test::Fault::Stall);
    TestGame game(WithScript("function Game.OnDispose() print('disposed ' .. tostring(old)) end"));
    game::TimerManager& timers = game::TimerManager::Instance();
    const game::TimerTickCallback ordinary = [](game::Timer&) {};
    const game::TimerTickCallback grouped = [](game::Timer&) {};
    timers.Schedule(60, ordinary, true);
    timers.Schedule(60, grouped, 501, true);
    // The server stalls this request, so the flag alone would prove little. The callback holds a
    // copy of the pointer, and a count back at 1 shows that the callback itself is gone.
    const auto answered = std::make_shared<bool>(false);
    net::HttpManager::Instance().Get(server.Url("slow"), [answered](auto&&...) { *answered = true; });

    // The global marks the old Lua state. In the new one it is nil, so the wait below cannot be
    // met by the first launch, and "disposed true" shows that OnDispose ran while the old globals
    // were still there.
    game.Run(R"(old = true host:SetBoolDic("kept", true)
        Scheduler.SceneScheduler.Instance:LoadScene("LaunchScene", Engine.LoadSceneMode.Single))");
    game.RunUntilLua("entered and not old");

    EXPECT_EQ(game.CountLogged("disposed true"), 1);
    EXPECT_EQ(game.Run("return host:GetBoolDic('kept')"), "true");
    EXPECT_FALSE(timers.Contains(ordinary));
    EXPECT_TRUE(timers.Contains(grouped));
    EXPECT_FALSE(*answered);
    EXPECT_EQ(answered.use_count(), 1) << "the request is still queued";
}

TEST(AppMain, AppliesItsFieldsAndRefusesASecondOne) {
    TestGame game(WithAppMain(R"("m_FrameRateUpperLimit": 500, "m_debugConsole": "Console")"));
    const engine::Handle<AppMain> first = AppMain::Instance();

    game.Spawn(R"({"components": [{"type": "AppMain"}]})");
    game.Step(3);

    EXPECT_THAT(game.TakeErrors(), ElementsAre(HasSubstr("<AppMain> 只允许实例化一个.")));
    EXPECT_EQ(AppMain::Instance(), first);
    EXPECT_EQ(game.App().targetFrameRate, 500);
    EXPECT_TRUE(engine::Screen::Instance().neverSleep);
    EXPECT_FALSE(first->GetTransform().Find("Console")->Owner().IsActiveSelf());
}

TEST(AppMain, TicksNothingBeforeItHasStarted) {
    TestGame game({}, TestGame::kBeforeFirstFrame);
    const game::TimerManager& timers = game::TimerManager::Instance();
    // The start routine's frame wait ends after the second frame's tick.
    game.Step(2, 0.5);
    EXPECT_EQ(timers.TimePass, 0);
    // Only this third step counts, so the sum is 0.5 and not 1.5.
    game.Step(1, 0.5);
    EXPECT_EQ(timers.TimePass, 0.5);
}

TEST(AppMain, ItsSwitchesCountOnlyInADevelopmentBuild) {
    // The results read LuaBundle, Hotfix, LockConfigVariant. Release overrules the false
    // m_LuaBundle. In the second case both fields are true and yet come out false, because
    // m_AssetBundle is not set; the third case sets it, and LuaBundle holds.
    const std::tuple<BuildKind, const char*, const char*> cases[] = {
        {BuildKind::Release, R"("m_LuaBundle": false)", "true true false"},
        {BuildKind::Development, R"("m_LuaBundle": true, "m_Hotfix": true)", "false false true"},
        {BuildKind::Development, R"("m_AssetBundle": true, "m_LuaBundle": true)", "true false true"},
        {BuildKind::Editor, R"("m_AssetBundle": true, "m_Hotfix": true, "m_LockConfigVariant": false)",
         "false true false"},
    };
    for (const auto& [build, fields, expected] : cases) {
        const TestGame game(WithAppMain(fields, build), TestGame::kBeforeFirstFrame);
        const core::BuildSwitches& switches = core::BuildSwitches::Instance();
        EXPECT_EQ(fmt::format("{} {} {}", switches.LuaBundle(), switches.Hotfix(), switches.LockConfigVariant()),
                  expected)
            << fields;
    }
}

TEST(AppMain, AFailingCallbackIsLoggedAndTheTickGoesOn) {
    test::ContentServer server;
    TestGame game;
    // The outer callback sends a second request before it fails, so the wait for "later" ends only
    // if answers are still handled after the error.
    game.Run(fmt::format(R"(host:SendHttpPos_Bq("{0}", "1", function()
        host:SendHttpPos_Bq("{0}", "2", function() later = true end)
        error("no luck")
    end))",
                         server.Url("echo")));
    game.RunUntilLua("later");

    EXPECT_THAT(game.TakeErrors(), ElementsAre(testing::ContainsRegex("^.AppMain Update.: .*no luck\n\tstack trace")));
}

TEST(AppMain, TheScriptsHearOfAPauseAndItsTimeDoesNotCount) {
    TestGame game(WithScript("function Game.OnAppPause(paused) heard = (heard or '') .. tostring(paused) end"));
    const float before = game::TimerManager::Instance().TimePass;

    game.App().SetPaused(true);
    // Had these two paused steps counted, the difference below would be 120.5 instead of 0.5.
    game.Step(2, 60);
    game.App().SetPaused(false);
    game.Step(1, 0.5);

    EXPECT_EQ(game.Run("return heard"), "truefalse");
    EXPECT_EQ(game::TimerManager::Instance().TimePass - before, 0.5f);
}

}  // namespace
}  // namespace adit::app
