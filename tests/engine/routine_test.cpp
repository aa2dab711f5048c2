#include <gmock/gmock.h>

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

    Routine Holds() {
        const std::shared_ptr<int> held = resource;
        for (;;) co_await NextFrame();
    }

    Routine Awaits(Handle<Story> other) { co_await other->Holds(); }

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
    engine.Step(4, 0.25);
    EXPECT_EQ(story->told, "ab");
    engine.Step(1, 0.25);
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
        holder->resource.reset();
        ASSERT_FALSE(resource.expired());

        stop(routine, *runner, *holder);
        engine.Step();

        EXPECT_TRUE(resource.expired());
        EXPECT_FALSE(routine.IsRunning());
    }
}

TEST(Routine, OneThatDestroysItsOwnerEndsAtItsNextWait) {
    test::TestEngine engine;
    Story& story = *NewStory();

    EXPECT_FALSE(story.StartRoutine(story.DestroysItsOwner()).IsRunning());

    EXPECT_EQ(story.told, "a");
    EXPECT_THAT(test::FailureOf([&] { story.StartRoutine(story.Instant()); }), HasSubstr("not active"));
}

}  // namespace
}  // namespace adit::engine
