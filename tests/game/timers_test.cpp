/*
 * Checks when TimerManager fires its callbacks, in which order, and what a callback may do to the
 * timers while they are being ticked, then the clock arithmetic of TimeControl. Every callback
 * appends its letter to one string, and Tick returns and empties it, so an expected text such as
 * "cbaS" is the firing order of those frames. Timers are disposed by callback, so a test keeps the
 * callbacks whose timers it ends.
 */
#include <gmock/gmock.h>

#include "engine/time.h"
#include "game/time/time_control.h"
#include "game/time/timer_manager.h"
#include "support/test_engine.h"

namespace adit::game {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct Timers : testing::Test {
    test::TestEngine engine;
    TimerManager& timers = TimerManager::Instance();
    std::string fired;

    TimerTickCallback Marks(char mark, std::function<void(Timer&)> then = {}) {
        return [this, mark, then](Timer& timer) {
            fired += mark;
            if (then) then(timer);
        };
    }

    /// What fired in these frames.
    std::string Tick(int frames = 1, double frameTime = 0.25) {
        for (int frame = 0; frame < frames; ++frame) {
            engine.Step(1, frameTime);
            // The manager is updated by hand after the engine has moved the time, so a tick sees
            // the new time.
            timers.OnUpdate();
        }
        return std::exchange(fired, {});
    }
};

TEST_F(Timers, OneFiresOnlyPastItsTimeAndNeverCatchesUp) {
    Tick(2);
    EXPECT_EQ(TimeControl::Instance().GetTime(), 0.5f);
    const TimerTickCallback callback = Marks('a');
    timers.Schedule(9, callback, true);
    EXPECT_EQ(timers.Schedule(1, callback, true).Name, "Timer-2");

    // Four frames make exactly 1 second, which is not yet past the interval; the fifth fires.
    // Later a single frame of 3 seconds fires once, not three times, and counting starts anew from
    // there.
    EXPECT_EQ(Tick(4), "");
    EXPECT_EQ(Tick(), "a");
    EXPECT_EQ(Tick(4), "");
    EXPECT_EQ(Tick(1, 3), "a");
    EXPECT_EQ(Tick(), "");

    EXPECT_TRUE(timers.Dispose(callback));
    EXPECT_FALSE(timers.Dispose(callback));
    EXPECT_EQ(Tick(1, 3), "");
}

TEST_F(Timers, TheyTickFromTheLastPlaceAndOneSkipBattleTimerLast) {
    const TimerTickCallback a = Marks('a');
    const TimerTickCallback b = Marks('b');
    for (const auto& callback : {a, b}) timers.Schedule(0, callback, true);
    for (const char mark : {'S', 'T'}) timers.Schedule(0, Marks(mark), "SKIP_BATTLE", true);
    timers.Schedule(0, Marks('c'), true);
    // The latest place goes first. Only one of the two SKIP_BATTLE timers is left, and it fires
    // after all others although c was scheduled later.
    EXPECT_EQ(Tick(), "cbaS");

    timers.Dispose(a);
    timers.Dispose(b);
    for (const char mark : {'d', 'e', 'f'}) timers.Schedule(0, Marks(mark), true);
    // Read backwards, the places hold e, d, c, f: d took the place freed last, which was b's, e
    // took a's, and f went to the end.
    EXPECT_EQ(Tick(), "fcdeS");
}

TEST_F(Timers, ACallbackMayDisposeAndScheduleAnyTimer) {
    const std::vector<TimerTickCallback> doomed = {Marks('x'), Marks('y'), Marks('z')};
    timers.Schedule(0, Marks('a'), true);
    for (const auto& callback : doomed) timers.Schedule(0, callback, true);
    // This one is scheduled last and so ticks first, before the timers it disposes get their turn.
    // The new timer n waits for the next tick.
    timers.Schedule(0,
                    Marks('b',
                          [&](Timer& self) {
                              for (const auto& callback : doomed) timers.Dispose(callback);
                              self.Destory();
                              timers.Schedule(0, Marks('n'), true);
                          }),
                    true);

    EXPECT_EQ(Tick(), "ba");
    EXPECT_EQ(Tick(), "na");
}

TEST_F(Timers, AFailureStopsItsOwnTimerButNotTheNextUseOfTheObject) {
    const TimerTickCallback fails = Marks('f', [](Timer&) { throw base::Error("first"); });
    timers.Schedule(0, fails, true);
    timers.Schedule(0,
                    Marks('g',
                          [&](Timer& self) {
                              timers.Dispose(&self);
                              // The disposed object is handed out again at once. The failure that
                              // follows belongs to its earlier use and must not stop n.
                              EXPECT_EQ(&timers.Schedule(0, Marks('n'), true), &self);
                              throw base::Error("second");
                          }),
                    true);

    EXPECT_EQ(Tick(), "gf");
    EXPECT_EQ(Tick(), "n");
    // A failed timer no longer fires but stays registered.
    EXPECT_TRUE(timers.Contains(fails));
    EXPECT_THAT(engine.TakeErrors(), ElementsAre("second", "Timer stopped", "first", "Timer stopped"));
}

TEST_F(Timers, GroupOperationsSeeOnlyTheTimersOfTheLastTick) {
    timers.Schedule(0, Marks('a'), "named", true);
    timers.Schedule(0, Marks('g'), 7, true);
    EXPECT_EQ(timers.GetTimerByName("named"), nullptr);
    Tick();
    EXPECT_NE(timers.GetTimerByName("named"), nullptr);

    timers.Schedule(0, Marks('l'), true);
    timers.DebugAllTimer();
    EXPECT_EQ(engine.CountLogged("timeGroup[0] : 2\ntimeGroup[7] : 1\n"), 1);
    timers.PauseTimerByGroup(7);
    // Of the three only a goes: l was scheduled after the last tick, and the paused g survives
    // too.
    timers.DisposeAllTimer();
    EXPECT_EQ(Tick(), "l");
    timers.ContinueTimerByGroup(7);
    EXPECT_EQ(Tick(), "lg");
}

TEST_F(Timers, TheTimerBeyondTheMaximumIsRefusedAndAFullSetCanDisposeItself) {
    for (int i = 0; i < TimerManager::Max; ++i)
        timers.Schedule(0, Marks('a', [&](Timer&) { timers.DisposeByGroup(0); }), true);
    const TimerTickCallback surplus = Marks('s');

    EXPECT_THAT(test::FailureOf([&] { timers.Schedule(0, surplus, true); }), HasSubstr("no timer is free"));
    EXPECT_FALSE(timers.Contains(surplus));
    // The set is still full here, yet the message is about the missing callback.
    EXPECT_THAT(test::FailureOf([&] { timers.Schedule(0, nullptr, true); }), HasSubstr("callback"));
    EXPECT_EQ(Tick(2), "a");
}

TEST(TimeControl, DoublesTheSpeedAndRoundsMomentsHalvesToEven) {
    test::TestEngine engine;
    TimeControl& control = TimeControl::Instance();
    control.ToggleDoubleSpeed();
    control.SetTimeScale(3);
    EXPECT_EQ(engine::Time::Scale(), 6);
    control.ToggleDoubleSpeed();
    EXPECT_EQ(engine::Time::Scale(), 3);

    const int64_t epoch = base::DateTime::UnixEpoch().ticks;
    const int64_t hour = base::DateTime::kTicksPerHour;
    engine.Clock().SetLocalOffset(hour);
    // A millisecond has 10,000 ticks, so this is 2.5 ms and rounds to 2, while the 3.5 ms below
    // round to 4 once the local hour is taken off.
    engine.Clock().SetUtcNow({epoch + 25'000});
    control.InitializeTimecontrol();
    EXPECT_EQ(control.Now, 2);
    EXPECT_EQ(control.ToUnixTime({epoch + hour + 35'000}), 4);

    control.M_startTime = {epoch};
    control.ServerStartTime = 1500;
    // The local hour is 3,600,000 ms, to which 1500 and the rounded 2 are added. NowDateTime drops
    // the part below a second and adds its 2 hours, which leaves 3 hours and 1 second.
    EXPECT_EQ(control.NowTime(), 3'601'502);
    EXPECT_EQ(control.NowDateTime(2).ticks, epoch + 3 * hour + base::DateTime::kTicksPerSecond);
}

}  // namespace
}  // namespace adit::game
