/*
 * Checks what moves objects along curves, walks characters to their goals and picks idle
 * animations. Positions and animator states are compared after a counted number of frames, so the
 * expected values depend on the 1/32 second that Step advances by default. The walkers and the
 * debut controller work together with an Animator: they set parameters that change its state, and
 * events in its clips call back to start a walk or end a halt. Changing a speed, a clip time or
 * the frame length therefore shifts the frame counts in these tests.
 */
#include <set>

#include <gmock/gmock.h>

#include "engine/render/renderer.h"
#include "game/movers/activity_debut_controller.h"
#include "game/movers/bezier_mover.h"
#include "game/movers/curve_utility.h"
#include "game/movers/walkers.h"
#include "support/test_engine.h"

namespace adit::game {
namespace {

using engine::Animator;
using engine::Handle;
using engine::SceneObject;
using engine::Vector3;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

TEST(CurveUtility, GivesThePointOfAnyNumberOfControlPoints) {
    const std::vector<Vector3> points{{0, 0, 0}, {0, 8, 0}, {8, 8, 0}, {8, 0, 0}};
    // At 0.5 the four weights are 1/8, 3/8, 3/8 and 1/8, so x is (24 + 8) / 8 = 4 and y is (24 +
    // 24) / 8 = 6.
    EXPECT_EQ(CurveUtility::CalculateBezierPoint(0.5f, points), Vector3(4, 6, 0));
    // A parameter beyond 1 is clamped and gives the last point; no points at all give the origin.
    EXPECT_EQ(CurveUtility::CalculateBezierPoint(2, points), points.back());
    EXPECT_EQ(CurveUtility::CalculateBezierPoint(0.5f, {}), Vector3());
}

struct BezierMoverTest : testing::Test {
    test::TestEngine engine{{.settings = {{"sortingLayers", "Effects"}}}};
    // The speed is negative on purpose: the flights below still run forward at 16 units a second.
    // The path \".\" picks the particle effect on the coin itself.
    Handle<SceneObject> coin = engine.Spawn(R"({"name": "coin",
        "components": [{"type": "BezierMover", "m_Speed": -16, "m_Particle": "."},
                       {"type": "ParticleEffect"}, {"type": "MeshRenderer"}],
        "children": [{"components": [{"type": "TrailRenderer"}]}]})");
    Handle<BezierMover> mover = coin->GetComponent<BezierMover>();
    std::vector<std::string> calls;

    // The curve starts at the origin and bends towards (8, 8, 0). Of the two listeners, one notes
    // the object's name when the flight finishes and the other the type \"gold\" shortly before
    // the end.
    void Fly(Vector3 end, int order = BezierMover::kKeepSorting) {
        mover->Play(
            {}, {8, 8, 0}, end, [this](const Handle<SceneObject>& object) { calls.push_back(object->Name()); },
            [this](const std::string& type) { calls.push_back(type); }, "gold", "Effects", order);
    }
};

TEST_F(BezierMoverTest, FliesTheCurveAndTellsEachListenerOnce) {
    mover->OnCreate();
    engine.Step();
    EXPECT_TRUE(mover->m_Particle->IsStopped());

    Fly({16, 0, 0});
    // The 16 units between the ends take 32 frames, so 16 frames are half of it: 0.5 * (8, 8) +
    // 0.25 * (16, 0) = (8, 4).
    engine.Step(16);
    EXPECT_EQ(coin->GetTransform().Position(), Vector3(8, 4, 0));
    EXPECT_TRUE(mover->m_Particle->IsPlaying());
    engine.Step(14);
    EXPECT_THAT(calls, IsEmpty()) << "1.4 units from the end";
    engine.Step();
    EXPECT_THAT(calls, ElementsAre("gold")) << "0.7 units from the end";
    engine.Step();
    EXPECT_THAT(calls, ElementsAre("gold")) << "at the end";
    // Arrival takes up frame 32, and the finish is announced in the frame after it.
    engine.Step();
    EXPECT_THAT(calls, ElementsAre("gold", "coin"));

    // A new flight without listeners must not call those of the previous one.
    mover->Play({}, {}, {1, 0, 0}, nullptr, nullptr, "", "", BezierMover::kKeepSorting);
    engine.Step(8);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(BezierMoverTest, ACurveThatStopsShortStillAnnouncesTheFinishAndAListenerMayFail) {
    // The curve ends at half its height, so the coin stops near (8, 4), far from the end. Nearness
    // never triggers the \"gold\" call, which then has to come together with the finish.
    mover->m_Curve = engine::Curve::Linear(0, 0, 1, 0.5f);
    // Added before Play, which must keep it. It throws, the error is logged, and the other
    // listeners are still called.
    mover->m_OnFinish.Add([](const Handle<SceneObject>&) { throw base::Error("broken"); });
    Fly({16, 0, 0});
    engine.Step(32);
    EXPECT_THAT(calls, IsEmpty());
    engine.Step(5);
    EXPECT_THAT(calls, ElementsAre("gold", "coin"));
    EXPECT_THAT(engine.TakeErrors(), ElementsAre("broken"));
}

TEST_F(BezierMoverTest, AFlightOfNoLengthEndsInItsSecondFrameEvenAtNoSpeed) {
    // No distance, no speed and at first no time either: a plain division of one by the other
    // would yield no usable progress, yet the flight has to finish at its end point.
    mover->m_Speed = 0;
    Fly({});
    engine.Step(1, 0);
    engine.Step(2);
    EXPECT_THAT(calls, ElementsAre("gold", "coin"));
    EXPECT_EQ(coin->GetTransform().Position(), Vector3());
}

TEST_F(BezierMoverTest, SortsOnlyEffectsAndOnlyWhenAsked) {
    const auto trail = coin->GetComponentInChildren<engine::TrailRenderer>();
    Fly({});
    EXPECT_EQ(trail->SortingLayerName(), "Default");
    Fly({}, 7);
    EXPECT_EQ(trail->SortingLayerName(), "Effects");
    EXPECT_EQ(trail->sortingOrder, 7);
    // The mesh on the same object keeps its order; only effects such as the trail are sorted.
    EXPECT_EQ(coin->GetComponent<engine::MeshRenderer>()->sortingOrder, 0);
}

struct DebutTest : testing::Test {
    test::TestEngine engine;
    // The controller sits on a child and moves the parent. StartMove and EndMove lead from Idle
    // through Walk to Halt, and half a second into Halt an event fades back to Idle, whose own
    // event marks the character as resting.
    Handle<SceneObject> root = engine.Spawn(R"({"children": [{"components": [
        {"type": "ActivityDebutController", "m_Speed": 4, "m_EndMoveZOffset": 1,
         "m_CheckPointZOffset": -2, "m_FinalPointZOffset": 3},
        {"type": "Animator", "controller": {"type": "AnimatorController",
         "parameters": [{"name": "StartMove"}, {"name": "EndMove"}],
         "states": [
            {"name": "Idle", "clip": {"type": "AnimationClip", "events": [{"functionName": "OnBeginIdle"}]},
             "transitions": [{"to": "Walk", "conditions": [{"parameter": "StartMove"}]}]},
            {"name": "Walk", "clip": {"type": "AnimationClip", "events": [
                {"functionName": "OnBeginMove"}, {"functionName": "OnPlaceholder"},
                {"functionName": "OnSoundEvent", "stringParameter": "step"}]},
             "transitions": [{"to": "Halt", "conditions": [{"parameter": "EndMove"}]}]},
            {"name": "Halt", "clip": {"type": "AnimationClip", "events": [
                {"time": 0.5, "functionName": "OnCrossBaseFade", "stringParameter": "Idle", "floatParameter": 0.1}]}}
         ]}}]}]})");
    Handle<ActivityDebutController> debut = root->GetComponentInChildren<ActivityDebutController>();
    Handle<Animator> animator = root->GetComponentInChildren<Animator>();
};

TEST_F(DebutTest, EventsOfTheClipsStartTheWalkAndBringTheCharacterToRest) {
    std::vector<std::string> sounds;
    debut->m_OnSoundEvent->Add([&](const engine::AnimationEvent& event) { sounds.push_back(event.stringParameter); });
    // With false the check point offset applies and with true the final one, so the walk goes from
    // 2 - 2 = 0 to 5 + 3 = 8.
    debut->SetInitialPosition({0, 0, 2}, false);
    debut->PlayMove({0, 0, 5}, true);
    EXPECT_EQ(animator->StateName(), "Walk");

    // One frame lets the clip event start the walk, and 55 more at 4 / 32 = 0.125 units give
    // 6.875. The next reaches 7, within the end offset of 1, so the character is put on the goal
    // and EndMove is set.
    engine.Step(1 + 55);
    EXPECT_EQ(root->GetTransform().Position(), Vector3(0, 0, 6.875f));
    EXPECT_FALSE(debut->m_Idling);
    engine.Step();
    EXPECT_EQ(root->GetTransform().Position(), Vector3(0, 0, 8));
    EXPECT_EQ(animator->StateName(), "Halt");

    // Sixteen frames reach the event at 0.5 seconds, and one more lets the idle clip report its
    // start.
    engine.Step(17);
    EXPECT_TRUE(debut->m_Idling);
    EXPECT_THAT(sounds, ElementsAre("step"));
}

TEST_F(DebutTest, AWalkOfNoLengthAtNoSpeedArrivesAtOnce) {
    debut->m_Speed = 0;
    // The goal is 2 - 2 = 0, where the parent already stands, so even a speed of 0 must not keep
    // the walk from ending.
    debut->PlayMove({0, 0, 2}, false);
    engine.Step(2);
    EXPECT_EQ(root->GetTransform().Position(), Vector3());
    EXPECT_EQ(animator->StateName(), "Halt");
}

TEST(ActivityDebutController, EachCallTakesEffectAtOnceAndItsDestructionSilencesOnlyTheCustomEvents) {
    test::TestEngine engine;
    const auto root = engine.Spawn(R"({"children": [{"components": [{"type": "ActivityDebutController"},
        {"type": "Animator", "controller": {"type": "AnimatorController",
         "parameters": [{"name": "Show"}, {"name": "Idle"}, {"name": "UnderAttack"}],
         "states": [{"name": "Start"}, {"name": "Rest"}, {"name": "Hit"},
                    {"name": "Entrance", "clip": {"type": "AnimationClip", "events": [
                        {"time": 0.1, "functionName": "OnCustomEvent", "stringParameter": "wave"}]}}],
         "anyState": [{"to": "Entrance", "conditions": [{"parameter": "Show"}]},
                      {"to": "Rest", "conditions": [{"parameter": "Idle"}]},
                      {"to": "Hit", "conditions": [{"parameter": "UnderAttack"}]}]}}]}]})");
    const auto debut = root->GetComponentInChildren<ActivityDebutController>();
    const auto animator = root->GetComponentInChildren<Animator>();
    // Both event lists are held here so that they can still be inspected once the component is
    // destroyed.
    const auto customEvents = debut->m_OnCustomEvent;
    const auto soundEvents = debut->m_OnSoundEvent;
    std::vector<std::string> waves;
    customEvents->Add([&](const engine::AnimationEvent& event) { waves.push_back(event.stringParameter); });
    soundEvents->Add([](const engine::AnimationEvent&) {});

    debut->PlayShow({0, 0, 1}, false);
    EXPECT_EQ(animator->StateName(), "Entrance");
    EXPECT_FALSE(debut->m_Idling);
    // Eight frames are 0.25 seconds, past the wave event at 0.1. The state checks around it need
    // no frame, since each call changes the state at once.
    engine.Step(8);
    EXPECT_THAT(waves, ElementsAre("wave"));
    debut->PlayUnderAttack();
    EXPECT_EQ(animator->StateName(), "Hit");
    debut->PlayIdle();
    EXPECT_EQ(animator->StateName(), "Rest");

    engine::DestroyImmediate(debut);
    EXPECT_EQ(customEvents->Count(), 0u);
    EXPECT_EQ(soundEvents->Count(), 1u);
}

TEST_F(DebutTest, NeedsAParent) {
    // Spawned at the top level, so there is no parent that it could move.
    engine.Spawn(R"({"components": [{"type": "ActivityDebutController"}]})");
    EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr("[ActivityDebutController] 必须有一个父节点")));
}

// The agent starts out disabled, and the action has to enable it. The first waypoint ends in a dig
// whose last event comes at one second; \"None\" at the second means that no halt animation
// follows.
constexpr std::string_view kWalker = R"({"name": "miner",
    "components": [{"type": "NavigationAgent", "speed": 4, "enabled": false}, {"type": "NavMeshAgentAction", "m_AnimPos": [
        {"Pos": [1, 0, 0], "MoveAnim": "walk", "StopAnim": "dig"}, {"Pos": [1, 0, 1], "MoveAnim": "run", "StopAnim": "None"}]}],
    "children": [{"name": "Scale", "children": [{"name": "Agent", "components": [{"type": "AnimationEventRepeater"},
        {"type": "Animator", "controller": {"type": "AnimatorController",
         "parameters": [{"name": "walk"}, {"name": "run"}, {"name": "dig"}],
         "states": [{"name": "Walk"}, {"name": "Run"}, {"name": "Dig", "clip": {"type": "AnimationClip", "events": [
             {"time": 0.1, "functionName": "AnimationAudioFun", "stringParameter": "clang"},
             {"time": 1, "functionName": "AnimationAudioFun", "stringParameter": "end"}]}}],
         "anyState": [{"to": "Walk", "conditions": [{"parameter": "walk"}]},
                      {"to": "Run", "conditions": [{"parameter": "run"}]},
                      {"to": "Dig", "conditions": [{"parameter": "dig"}]}]}}]}]}]})";

TEST(NavMeshAgentAction, WalksItsWaypointsOnceOrInALoopAndWaitsForEachHaltToEnd) {
    for (const bool loop : {false, true}) {
        test::TestEngine engine;
        const auto miner = engine.Spawn(kWalker);
        miner->GetComponent<NavMeshAgentAction>()->m_IsLoop = loop;
        const auto animator = miner->GetComponentInChildren<Animator>();

        std::vector<std::string> states;
        for (int frame = 0; frame < 80; ++frame) {
            engine.Step();
            if (states.empty() || states.back() != animator->StateName()) states.push_back(animator->StateName());
            // One unit at speed 4 takes about 8 frames and the dig about 32 more, so the miner is
            // still digging at the first waypoint here.
            if (frame == 36) {
                EXPECT_EQ(miner->GetTransform().Position(), Vector3(1, 0, 0));
            }
        }
        // In a loop, 80 frames are enough to come back to the first waypoint but not to finish the
        // second dig. Without one the miner stays in Run at the last waypoint.
        EXPECT_EQ(states, (loop ? std::vector<std::string>{"Walk", "Dig", "Run", "Walk", "Dig"}
                                : std::vector<std::string>{"Walk", "Dig", "Run"}));
        EXPECT_EQ(miner->GetTransform().Position(), Vector3(1, 0, loop ? 0 : 1));
    }
}

TEST(NavMeshAgentAction, NamesWhatItLacksAndACopyHasItsOwnWaypoints) {
    test::TestEngine engine;
    const auto miner = engine.Spawn(kWalker);
    const auto action = miner->GetComponent<NavMeshAgentAction>();
    const auto copy = miner->Instantiate()->GetComponent<NavMeshAgentAction>();
    // Waypoints are held through pointers, so a shallow copy would show \"crawl\" in the copy as
    // well.
    action->m_AnimPos[0]->MoveAnim = "crawl";
    EXPECT_EQ(copy->m_AnimPos[0]->MoveAnim, "walk");

    engine.Step();
    action->m_Agent->SetEnabled(false);
    engine.Step();
    EXPECT_TRUE(action->m_Agent->IsEnabled()) << "a walker does not stay switched off";

    // What is missing piles up from step to step, yet each step logs one new error. The agent is
    // therefore looked at before the animator, and the animator before the waypoints.
    action->m_AnimPos.clear();
    engine.Step();
    engine::DestroyImmediate(action->m_Animator);
    engine.Step();
    engine::DestroyImmediate(action->m_Agent);
    engine.Step();
    EXPECT_THAT(engine.TakeErrors(), ElementsAre("miner m_AnimPos.Count is null !!!", "miner m_Animator is null !!!",
                                                 "miner m_Agent is null !!!"));
}

TEST(NavMeshTool, PatrolsItsPositionsAndWithNoneStaysIdle) {
    test::TestEngine engine;
    // This one has no positions and must get through the frames without an error of its own while
    // the guard patrols.
    engine.Spawn(R"({"components": [{"type": "NavigationAgent"}, {"type": "NavMeshTool"}]})");
    const auto guard = engine.Spawn(R"({"components": [{"type": "NavigationAgent", "speed": 8},
                                        {"type": "NavMeshTool", "m_PosList": [[2, 0, 0], [4, 0, 0], [6, 0, 0]]}]})");
    std::vector<float> goals;
    // A leg of 2 units at speed 8 takes about 8 frames, so the guard is on its way back to the
    // first position by the end.
    for (int frame = 0; frame < 32; ++frame) {
        engine.Step();
        const float goal = guard->GetComponent<engine::NavigationAgent>()->Destination().x;
        if (goals.empty() || goals.back() != goal) goals.push_back(goal);
    }
    EXPECT_THAT(goals, ElementsAre(2, 4, 6, 2));
}

/// An animator with one state, which has the behaviour.
Handle<Animator> SpawnWith(test::TestEngine& engine, const std::string& behaviour) {
    // CatState starts at -1, which tells a picked 0 from a parameter that was never set. The
    // behaviour's text is placed inside an object, so it can bring further fields along.
    return engine
        .Spawn(R"({"components": [{"type": "Animator", "controller": {"type": "AnimatorController",
            "parameters": [{"name": "CatState", "kind": "Int", "value": -1}, {"name": "out", "kind": "Bool"},
                           {"name": "variant", "kind": "Float"}],
            "states": [{"name": "Idle", "branchParameter": "variant",
                        "branches": [{"type": "AnimationClip", "length": 1}, {"type": "AnimationClip", "length": 4}],
                        "behaviours": [{)" +
               behaviour + "}]}]}}]}")
        ->GetComponent<Animator>();
}

void Reenter(Animator& animator) {
    animator.Play("Idle");
    // Advancing by no time carries out the entry, behaviours included, without moving the clip on.
    animator.Advance(0);
}

TEST(CatStateBehaviour, PicksAnyIdButTheFirstUnlessThatIsAlone) {
    // With the default list the first id is left out, a single id is used even though it is the
    // first, and an empty list gives 0.
    const std::pair<std::string, std::set<int>> cases[] = {
        {"", {1, 2, 3}}, {R"(, "m_stateIDArray": [7])", {7}}, {R"(, "m_stateIDArray": [])", {0}}};
    test::TestEngine engine;
    for (const auto& [ids, expected] : cases) {
        const auto animator = SpawnWith(engine, R"("type": "CatStateBehaviour")" + ids);
        std::set<int> picked;
        // Enough entries that a random pick practically cannot miss one of the three ids.
        for (int entry = 0; entry < 200; ++entry) {
            Reenter(*animator);
            picked.insert(animator->GetInteger("CatState"));
        }
        EXPECT_EQ(picked, expected);
    }
    EXPECT_EQ(engine.CountLogged("CatState-->7"), 200);
}

const std::string kEasyIdle =
    R"("type": "EasyIdle", "m_OutIdleParameterName": "out", "m_TreeBlendParameterName": "variant", )";

TEST(EasyIdle, TakesTheBranchesInTurnForEachAnimatorAndLeavesAfterItsWait) {
    test::TestEngine engine;
    const auto animator = SpawnWith(engine, kEasyIdle + R"("m_SwitchType": "Sequence", "m_TreeBranchCount": 3,
                                                           "m_WaitTimeMinimum": 0.5, "m_WaitTimeMaximum": 0.5)");
    const auto twin = animator->Owner().Instantiate()->GetComponent<Animator>();
    std::vector<float> variants;
    for (int entry = 0; entry < 5; ++entry) {
        Reenter(*animator);
        // The twin enters in between. If the two shared one counter, the first animator would skip
        // values instead of counting 0, 1, 2, 0, 1.
        Reenter(*twin);
        variants.push_back(animator->GetFloat("variant"));
    }
    EXPECT_THAT(variants, ElementsAre(0, 1, 2, 0, 1));

    // The wait is exactly 0.5 seconds, or 16 frames, so out is still unset after 15.
    engine.Step(15);
    EXPECT_FALSE(animator->GetBool("out"));
    engine.Step();
    EXPECT_TRUE(animator->GetBool("out"));
    EXPECT_EQ(animator->NormalizedTime(), 0.125f) << "the second branch is four seconds long";
}

TEST(EasyIdle, WithNoWaitLeavesAtOnceAndWithNoBranchesTakesTheFirst) {
    test::TestEngine engine;
    // A count of 0 must not be used to wrap the turn around, and without wait times out is set on
    // entry, before any time has passed.
    const auto animator = SpawnWith(engine, kEasyIdle + R"("m_SwitchType": "Sequence", "m_TreeBranchCount": 0)");
    Reenter(*animator);
    EXPECT_TRUE(animator->GetBool("out"));
    EXPECT_EQ(animator->GetFloat("variant"), 0);
}

}  // namespace
}  // namespace adit::game
