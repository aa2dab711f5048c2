/*
 * Drives Animator, Animation and NavigationAgent frame by frame and compares poses, events and
 * positions with values worked out by hand. A plain engine step lasts 1/32 of a second, as the
 * poses show, so times and positions are exact binary fractions and can often be compared with
 * EXPECT_EQ. The animation tests share the clips and the controller in kClips, and a Marks
 * component on the same object collects the events.
 */
#include "engine/animation/animation.h"

#include <gmock/gmock.h>

#include "engine/animation/animator.h"
#include "engine/navigation/navigation_agent.h"
#include "support/test_engine.h"

namespace adit::engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Takes only events named "Mark" and refuses others by returning false. The mark is stored before
// the callback runs, so it is kept even when the callback steps or destroys the animator.
struct Marks : Component, AnimationEventReceiver {
    std::vector<std::string> passed;
    std::function<void()> then;

    bool ReceiveAnimationEvent(const AnimationEvent& event) override {
        if (event.functionName != "Mark") return false;
        passed.push_back(event.stringParameter);
        if (then) then();
        return true;
    }
};

// The slide moves the body from x = 0 to 8 in one second, a quarter unit per step. Its events are
// listed end first, so they must be delivered by time and not by their order in the file. Rest
// holds y = 4, which keeps the two poses apart on different axes.
const test::Content kClips{.files = {
                               {"resources/slide.asset.json", R"({"type": "AnimationClip", "length": 1,
        "tracks": [{"path": "body", "keys": [{"time": 0}, {"time": 1, "value": [8, 0, 0]}]}],
        "events": [{"time": 1, "functionName": "Mark", "stringParameter": "end"},
                   {"time": 0, "functionName": "Mark", "stringParameter": "start"}]})"},
                               {"resources/rest.asset.json", R"({"type": "AnimationClip", "loop": true,
        "tracks": [{"path": "body", "keys": [{"value": [0, 4, 0]}]}]})"},
                               {"resources/figure.asset.json", R"({"type": "AnimatorController",
        "parameters": [{"name": "go"}, {"name": "tired", "kind": "Int"}],
        "states": [
            {"name": "Rest", "clip": {"asset": "rest.asset.json"},
             "transitions": [{"to": "Slide", "conditions": [{"parameter": "go"}]}]},
            {"name": "Slide", "clip": {"asset": "slide.asset.json"}, "transitions": [{"to": "Rest", "exitTime": 1}]},
            {"name": "Sleep"}],
        "anyState": [{"to": "Sleep", "conditions": [{"parameter": "tired", "test": "Greater", "value": 2}]}]})"},
                           }};

// The members depend on their order: the engine has to stand before the figure is spawned, and the
// figure before its components are fetched.
struct AnimatorTest : testing::Test {
    test::TestEngine engine{kClips};
    Handle<SceneObject> figure = engine.Spawn(R"({"name": "figure", "children": [{"name": "body"}],
        "components": [{"type": "Animator", "controller": {"asset": "figure.asset.json"}}]})");
    Handle<Animator> animator = figure->GetComponent<Animator>();
    Handle<Marks> marks = figure->AddComponent<Marks>();

    Vector3 Body() const { return figure->GetTransform().Child(0).LocalPosition(); }
};

TEST_F(AnimatorTest, ATriggerPlaysAStateOnceAndItsExitTimeLeadsBack) {
    animator->SetTrigger("go");
    // An advance of no time is enough to take the transition, but the event at time 0 waits until
    // time passes.
    animator->Advance(0);
    EXPECT_EQ(animator->StateName(), "Slide");
    EXPECT_THAT(marks->passed, IsEmpty());

    // 8 steps are 0.25 seconds, a quarter of the way to 8.
    engine.Step(8);
    EXPECT_EQ(Body(), Vector3(2, 0, 0));
    EXPECT_THAT(marks->passed, ElementsAre("start"));

    // One and a half seconds after the start the slide has left through its exit time. The "end"
    // mark is still delivered, and the used-up trigger does not start the slide again.
    engine.Step(40);
    EXPECT_EQ(animator->StateName(), "Rest");
    EXPECT_EQ(Body(), Vector3(0, 4, 0));
    EXPECT_THAT(marks->passed, ElementsAre("start", "end"));
}

TEST_F(AnimatorTest, ACrossFadeBlendsThePoses) {
    engine.Step();
    animator->CrossFade("Slide", 0.5f);
    // Half of the half-second fade: the slide stands at (2, 0, 0), the rest at (0, 4, 0), and
    // equal weights give (1, 2, 0). After 8 more steps only the slide counts.
    engine.Step(8);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(Body(), Vector3(1, 2, 0));
    engine.Step(8);
    EXPECT_EQ(Body(), Vector3(4, 0, 0));
}

TEST_F(AnimatorTest, AConditionFromAnyStateEntersItsStateOnceAndInactivityStartsAfresh) {
    // The condition asks for more than 2, so 2 itself does not meet it.
    animator->SetInteger("tired", 2);
    engine.Step();
    EXPECT_EQ(animator->StateName(), "Rest");
    animator->SetInteger("tired", 3);
    // The condition stays true in all 16 steps. Entering the state again each time would hold its
    // time near 0 instead of letting it reach 16/32. Without a clip the state counts as one second
    // long.
    engine.Step(16);
    EXPECT_EQ(animator->StateName(), "Sleep");
    EXPECT_EQ(animator->NormalizedTime(), 0.5f);

    // The parameters start afresh too; a "tired" still at 3 would lead straight back to Sleep.
    figure->SetActive(false);
    figure->SetActive(true);
    engine.Step();
    EXPECT_EQ(animator->StateName(), "Rest");
}

TEST_F(AnimatorTest, AReceiverMayStepOrDestroyItsAnimator) {
    marks->then = [&] {
        animator->Play("Slide");
        animator->Advance(0.1f);
    };
    animator->Play("Slide");
    engine.Step(3);
    // One mark for each step. If the nested Advance delivered its event at once, the receiver
    // would call itself without end.
    EXPECT_THAT(marks->passed, ElementsAre("start", "start", "start"));

    // The figure takes the animator down with it while the animator is still delivering the event.
    marks->then = [&] { DestroyImmediate(figure); };
    engine.Step(2, 0.3);
    EXPECT_FALSE(figure);
}

TEST_F(AnimatorTest, MistakesInContentAreReportedOnce) {
    EXPECT_THAT(test::FailureOf([&] { animator->Play("Fly"); }), HasSubstr(R"(no state "Fly")"));
    animator->SetBool("go", true);
    EXPECT_EQ(engine.CountLogged(R"(has no Bool parameter "go")"), 1);

    // From here on nothing takes the event. It and the transition to a state that does not exist
    // are each reported once, not once in each of the three frames.
    DestroyImmediate(marks);
    animator->Play("Slide");
    engine.Spawn(R"({"components": [{"type": "Animator", "controller": {"type": "AnimatorController",
                     "states": [{"name": "A", "transitions": [{"to": "B"}]}]}}]})");
    engine.Step(3);
    EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr(R"("Mark" has no receiver)"), HasSubstr(R"(no state "B")")));
}

TEST(Animation, PlaysNamedStatesAtTheirSpeedToTheirEndOrInALoop) {
    test::TestEngine engine(kClips);
    const auto figure = engine.Spawn(R"({"children": [{"name": "body"}], "components": [
        {"type": "Animation", "clip": {"asset": "rest.asset.json"}, "clips": [{"asset": "slide.asset.json"}]}]})");
    const auto animation = figure->GetComponent<Animation>();
    const auto marks = figure->AddComponent<Marks>();
    const Transform& body = figure->GetTransform().Child(0);
    EXPECT_TRUE(animation->IsPlaying("rest"));
    // An unknown name is answered with false here, while the Animator's Play throws.
    EXPECT_FALSE(animation->Play("fly"));

    const auto slide = animation->GetState("slide");
    slide->speed = -2;
    slide->SetNormalizedTime(1);
    animation->Play("slide");
    // Backwards from the end at double speed, 4 steps cover a quarter of the clip: from 8 down to
    // 6. With 12 more it arrives at 0 and ends.
    engine.Step(4);
    EXPECT_EQ(body.LocalPosition().x, 6);
    engine.Step(12);
    EXPECT_FALSE(animation->IsAnyPlaying());

    slide->speed = 2;
    slide->loop = true;
    animation->Play("slide");
    // 36 steps at double speed are 2.25 rounds, so the body is at 2. All five marks come from
    // these rounds; the backward run left none.
    engine.Step(36);
    EXPECT_EQ(body.LocalPosition().x, 2);
    EXPECT_THAT(marks->passed, ElementsAre("start", "end", "start", "end", "start"));

    DestroyImmediate(figure);
    // The state belongs to the component and goes with it.
    EXPECT_FALSE(slide);
}

TEST(NavigationAgent, WalksAtItsSpeedTurnsAndHaltsWhereItIsTold) {
    test::TestEngine engine;
    const auto walker =
        engine.Spawn(R"({"components": [{"type": "NavigationAgent", "speed": 2, "angularSpeed": 120}]})");
    const auto agent = walker->GetComponent<NavigationAgent>();
    const Transform& transform = walker->GetTransform();

    agent->SetDestination({-4, 0, 0});
    // Half a second at speed 2 covers 1 of the 4 units. At 120 degrees a second the agent has
    // turned 60 of the 90 towards -x, from 0 round to 300; it walks while it turns.
    engine.Step(16);
    EXPECT_FLOAT_EQ(agent->RemainingDistance(), 3);
    EXPECT_NEAR(ToEuler(transform.Rotation()).y, 300, 1e-2);

    agent->isStopped = true;
    engine.Step(16);
    // Stopping holds the agent at -1 but keeps its destination for later.
    EXPECT_FLOAT_EQ(transform.Position().x, -1);

    agent->isStopped = false;
    agent->stoppingDistance = 0.5f;
    engine.Step(64);
    EXPECT_FLOAT_EQ(transform.Position().x, -3.5f);

    // The agent halted half a unit short without giving up its destination, so a smaller distance
    // sets it moving again. Only on arrival is the destination dropped.
    agent->stoppingDistance = 0;
    engine.Step(64);
    EXPECT_EQ(transform.Position(), Vector3(-4, 0, 0));
    EXPECT_FALSE(agent->HasDestination());
}

}  // namespace
}  // namespace adit::engine
