/*
 * Starts movers, tweens, clips and fades from Lua in a small test game, then checks what the
 * script heard and what the engine holds. The tests spawn objects from JSON, start the motion in a
 * script and step frames to let it run. Script callbacks append to the Lua table calls through
 * note, and Calls joins that table into one line, so the order of events is checked along with
 * their values. The expected numbers fit a step of 1/32 second.
 */
#include <gmock/gmock.h>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "support/test_game.h"

namespace adit::api {
namespace {

struct MotionExports : testing::Test {
    test::TestGame game;

    MotionExports() {
        // These names are globals so that later Run calls can use them. The text from tostring is
        // what note keeps, so a nil is recorded as "nil" and leaves no hole in calls.
        game.Run(R"(
            Vector3, Tweens = Engine.Vector3, Engine.Tweening.Tweens
            calls = {}
            function note(text) calls[#calls + 1] = tostring(text) end
            function find(name, class) return Engine.SceneObject.Find(name):GetComponent(class) end)");
    }

    std::string Calls() { return game.Run("return table.concat(calls, ' ')"); }
};

// The callback destroys the object that carries the mover, so the mover must cope with losing its
// owner during its own call. The expected text also fixes the order: note gets "gold" before the
// other function gets the object.
TEST_F(MotionExports, AScriptFliesAMover) {
    game.Spawn(R"({"name": "coin", "components": [{"type": "BezierMover", "m_Speed": 8}]})");
    game.Run(R"(
        find("coin", BezierMover):Play(Vector3(0, 0, 0), Vector3(2, 3, 0), Vector3(4, 0, 0),
            function(object) note(object.name); object:TryDestroyImmediate() end, note, "gold", nil, -2147483648))");
    game.Step(20);
    EXPECT_EQ(Calls(), "gold coin");
}

TEST_F(MotionExports, ATweenedColliderEntersATriggerWhichCallsItsScriptFunction) {
    game.Spawn(R"({"name": "gate", "position": [4, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
        {"type": "Casual_TriggerGroup", "m_LuaTableName": "Level", "m_LuaFunctionName": "Enter", "m_Args": 12}]})");
    game.Spawn(R"({"name": "cart", "components": [{"type": "SphereCollider"}]})");
    // The delayed move ends at 0.25 + 1 = 1.25 seconds, within the 48 steps, or 1.5 seconds, so
    // count has reached 30 when OnComplete notes it. The cart passes the gate at x = 4 before
    // that, so 12 comes first.
    game.Run(R"(
        Level = { Enter = note }
        local cart, count = find("cart", Engine.Transform), 0
        sequence = Tweens.Sequence():OnComplete(function() note(count) end)
            :Append(Tweens.MoveX(cart, 8, 1):SetDelay(0.25):SetEase(Engine.Tweening.Ease.InOutSine))
            :Join(Tweens.ToInteger(function() return count end, function(value) count = value end, 30, 1))
            :Join(Tweens.To(function() return cart.localScale end, function(value) cart.localScale = value end,
                            Vector3(2, 2, 2), 1)))");
    game.Step(48);
    EXPECT_EQ(Calls(), "12 30");
    // At scale 2 the sphere reaches 1 unit around x = 8, so a ray from x = 20 meets it at x = 9,
    // after 11 units.
    EXPECT_EQ(game.Run(R"(
        sequence:Kill()
        local found, hit = Engine.Physics.Raycast(Engine.Ray(Vector3(20, 0, 0), Vector3(-1, 0, 0)))
        return sequence.isAlive, found, hit.collider.name, hit.distance)"),
              "false, true, cart, 11");
}

TEST_F(MotionExports, ScriptsSteerAClipAndHearItsEventsInAListOfTheirOwn) {
    game.Spawn(R"({"name": "pick", "components": [{"type": "AnimationEventRepeater"}, {"type": "Animation", "clips": [
        {"type": "AnimationClip", "name": "swing",
         "events": [{"time": 1, "functionName": "AnimationAudioFun", "intParameter": 5}]}]}]})");
    // The first AnimationAudioFun call finds the list set to nil and must pass without an error or
    // a note. At speed 4 the event at 1 second falls due after a quarter of a second, the 8 steps
    // below.
    game.Run(R"(
        local repeater, animation = find("pick", AnimationEventRepeater), find("pick", Engine.Animation)
        repeater.m_AnimationAudioFun = nil
        repeater:AnimationAudioFun(Engine.AnimationEvent())
        repeater.m_AnimationAudioFun = AnimationEventRepeater.AnimationEventAction()
        repeater.m_AnimationAudioFun:AddListener(function(event) note(event.intParameter) end)
        animation:GetAnimationState("swing").speed = 4
        note(animation:GetAnimationState("other"))
        animation:Play("swing"))");
    game.Step(8);
    EXPECT_EQ(Calls(), "nil 5");
}

TEST_F(MotionExports, FadeTakesAGroupOrAGraphicAndLeavesTheHue) {
    const auto card =
        game.Spawn(R"({"name": "card", "components": [{"type": "CanvasGroup"}, {"type": "Image", "color": "red"}]})");
    // Both alphas start at 1. After 16 steps, half a second, the one-second fade stands at 0.5 and
    // the two-second fade at 1 - 0.25 = 0.75.
    game.Run(R"(Tweens.Fade(find("card", "CanvasGroup"), 0, 1); Tweens.Fade(find("card", "Image"), 0, 2))");
    game.Step(16);
    EXPECT_EQ(card->GetComponent<engine::CanvasGroup>()->alpha, 0.5f);
    EXPECT_EQ(card->GetComponent<engine::Image>()->color, (engine::Color{1, 0, 0, 0.75f}));
}

TEST_F(MotionExports, AWaypointIsChangedInsideItsList) {
    game.Spawn(R"({"name": "miner", "components": [{"type": "NavMeshAgentAction"}]})");
    // Indexing must reach the stored waypoint itself: on a copy the new Pos would be lost and y
    // would not read 2.
    EXPECT_EQ(game.Run(R"(
        local action = find("miner", NavMeshAgentAction)
        action.m_AnimPos:Add(AnimPos())
        action.m_AnimPos[0].Pos = Vector3(1, 2, 3)
        return action.m_AnimPos[0].Pos.y)"),
              "2");
}

}  // namespace
}  // namespace adit::api
