/*
 * Checks how coroutine routines run, wait, fail and stop in an engine that is stepped by hand. A
 * Story adds a letter to its string at each stage that it reaches, so comparing the string after a
 * number of steps shows how far a routine has come. Each test makes its engine before it creates a
 * Story, and then takes turns between stepping time and checking.
 */
#include <gmock/gmock.h>

#include "engine/time.h"
#include "engine/workers.h"
#include "support/test_engine.h"

namespace adit::engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct Story : Component {
    std::string told;
    std::shared_ptr<int> resource = std::make_shared<int>();

    Routine Waits() {
        told += "a";
        co_await NextFrame();
        told += "b";
        co_await Seconds(1);
        told += "c";
        co_await Instant();
        auto task = Workers::Instance().Run([] { return "e"; });
        co_await task;
        told += task.Take();
    }

    Routine Instant() {
        told += "d";
        co_return;
    }

    Routine Fails() {
        co_await NextFrame();
        throw base::Error("deep");
    }

    Routine CatchesThenFails() {
        try {
            co_await Fails();
        } catch (const base::Error& failure) {
            told += failure.what();
        }
        co_await Fails();
        told += "unreachable";
    }

    // The copy lives in the coroutine's frame and the loop has no end, so the int is let go when
    // the suspended frame itself is destroyed.
    Routine Holds() {
        const std::shared_ptr<int> held = resource;
        for (;;) co_await NextFrame();
    }

    Routine Awaits(Handle<Story> other) { co_await other->Holds(); }

    Routine WaitsFor(Seconds seconds, std::string mark) {
        co_await seconds;
        told += mark;
    }

    Routine WaitsFor(RealSeconds seconds, std::string mark) {
        co_await seconds;
        told += mark;
    }

    void OnFixedStep() override { ++fixedSteps; }

    int fixedSteps = 0;

    // The body goes on after the destruction as far as the next co_await. The nested Instant() is
    // not entered, or a "d" would follow the "a".
    Routine DestroysItsOwner() {
        DestroyImmediate(Owner());
        told += "a";
        co_await Instant();
        told += "unreachable";
    }
};

Handle<Story> NewStory() {
    return SceneObject::Create("Teller")->AddComponent<Story>();
}

TEST(Routine, WaitsForFramesSecondsNestedRoutinesAndWorkers) {
    test::TestEngine engine;
    const Handle<Story> story = NewStory();

    const RoutineHandle routine = story->StartRoutine(story->Waits());
    EXPECT_EQ(story->told, "a");
    // The first step resumes NextFrame and begins the wait of a second; the other three make 0.75
    // s, so "c" must still be missing. The fifth step completes the second.
    engine.Step(4, 0.25);
    EXPECT_EQ(story->told, "ab");
    engine.Step(1, 0.25);
    // Compares the beginning alone, since the worker may or may not have delivered its "e" by now.
    EXPECT_THAT(story->told, testing::StartsWith("abcd"));
    engine.RunUntil([&] { return !routine.IsRunning(); });
    EXPECT_EQ(story->told, "abcde");
}

TEST(Routine, ANestedFailureGoesToItsParentAndThenToTheLog) {
    test::TestEngine engine;
    const Handle<Story> story = NewStory();

    story->StartRoutine(story->CatchesThenFails());
    engine.Step(3);

    EXPECT_EQ(story->told, "deep");
    EXPECT_THAT(engine.TakeErrors(), ElementsAre("Story on \"Teller\": deep"));
}

TEST(Routine, EveryWayOfStoppingReleasesItsLocals) {
    using Stop = void (*)(RoutineHandle&, Story & runner, Story & holder);
    const Stop ways[] = {
        [](RoutineHandle& routine, Story&, Story&) { routine.Stop(); },
        [](RoutineHandle&, Story& runner, Story&) { runner.Owner().SetActive(false); },
        [](RoutineHandle&, Story& runner, Story&) { DestroyImmediate(runner); },
        [](RoutineHandle&, Story&, Story& holder) { Destroy(holder); },
    };
    for (const Stop stop : ways) {
        test::TestEngine engine;
        const Handle<Story> runner = NewStory();
        const Handle<Story> holder = NewStory();
        const std::weak_ptr<int> resource = holder->resource;
        RoutineHandle routine = runner->StartRoutine(runner->Awaits(holder));
        // From here the copy inside the suspended Holds() is the one owner left, which makes the
        // weak pointer a probe for the end of that frame.
        holder->resource.reset();
        ASSERT_FALSE(resource.expired());

        stop(routine, *runner, *holder);
        // The last of the ways uses Destroy, which waits for the end of a frame.
        engine.Step();

        EXPECT_TRUE(resource.expired());
        EXPECT_FALSE(routine.IsRunning());
    }
}

TEST(Routine, GameTimeFollowsTheScaleAndRealTimeDoesNot) {
    test::TestEngine engine;
    const Handle<Story> story = NewStory();
    engine.Step();
    const int fixedBefore = story->fixedSteps;
    const double gameBefore = Time::Now();
    const double realBefore = Time::Unscaled();

    Time::SetScale(0.5f);
    story->StartRoutine(story->WaitsFor(Seconds(1), "game"));
    story->StartRoutine(story->WaitsFor(RealSeconds(1), "real"));
    // Four steps are 1 s of real time but, at half scale, 0.5 s of game time, so one of the two
    // waits is over. These fractions are exact in binary, which allows exact comparison.
    engine.Step(4, 0.25);
    EXPECT_EQ(story->told, "real");
    EXPECT_EQ(Time::Delta(), 0.125f);
    EXPECT_EQ(Time::UnscaledDelta(), 0.25f);
    engine.Step(4, 0.25);

    EXPECT_EQ(story->told, "realgame");
    EXPECT_EQ(Time::Now() - gameBefore, 1.0);
    EXPECT_EQ(Time::Unscaled() - realBefore, 2.0);
    EXPECT_EQ(story->fixedSteps - fixedBefore, 50) << "a fixed step is 0.02 s of game time";

    Time::SetScale(0);
    engine.Step(3, 1);
    EXPECT_EQ(story->fixedSteps - fixedBefore, 50);
    EXPECT_EQ(Time::Delta(), 0);
    for (const float wrong : {-1.0f, 101.0f, NAN}) EXPECT_THROW(Time::SetScale(wrong), base::Error) << wrong;
    EXPECT_EQ(Time::Scale(), 0);
}

TEST(Routine, OneThatDestroysItsOwnerEndsAtItsNextWait) {
    test::TestEngine engine;
    // A plain reference, because a Handle refuses access once its object is destroyed, and the
    // string is read after that. No frame is stepped in between.
    Story& story = *NewStory();

    EXPECT_FALSE(story.StartRoutine(story.DestroysItsOwner()).IsRunning());

    EXPECT_EQ(story.told, "a");
    EXPECT_THAT(test::FailureOf([&] { story.StartRoutine(story.Instant()); }), HasSubstr("not active"));
}

}  // namespace
}  // namespace adit::engine
