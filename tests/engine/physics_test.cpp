/*
 * Checks ray casts, shape overlap and trigger entries against colliders placed so that the
 * expected numbers can be worked out by hand. The ray and trigger tests spawn their objects from
 * JSON in a test engine, while the overlap test builds bare shapes and needs no engine. Trigger
 * entries are noticed as the engine steps, so that test moves an object, steps, and then reads
 * what the listeners logged.
 */
#include "engine/physics/physics.h"

#include <cmath>

#include <gmock/gmock.h>

#include "support/test_engine.h"

namespace adit::engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct EntryLog : Component, TriggerListener {
    std::vector<std::string> entered;
    std::function<void(Collider&)> then;

    void OnTriggerEnter(Collider& other) override {
        // The name is stored before `then` runs, because `then` may destroy the owner of `other`.
        entered.push_back(other.Name());
        if (then) then(other);
    }
};

TEST(Physics, RaysHitTheEnabledCollidersOfTheirLayersNearestFirst) {
    test::TestEngine engine;
    // Turned by 45 degrees, the box of side 2 points an edge at the origin, so its front lies
    // sqrt(2) before its centre, at about 8.586.
    engine.Spawn(R"({"name": "diamond", "position": [0, 0, 10], "rotation": [0, 45, 0], "scale": [2, 2, 2],
                     "components": [{"type": "BoxCollider"}]})");
    // The centre offset is scaled as well: -3 + 1 * 3 puts the ball at height 0. The largest scale
    // sets its radius, 0.5 * 3 = 1.5, so the ray meets it at 5 - 1.5 = 3.5.
    const auto ball = engine.Spawn(R"({"name": "ball", "layer": 8, "position": [0, -3, 5], "scale": [1, 3, 2],
                                       "components": [{"type": "SphereCollider", "center": [0, 1, 0]}]})");
    // The direction has length 7, yet hits must report distances in world units, not in multiples
    // of the direction.
    const Ray ahead{{0, 0, 0}, {0, 0, 7}};

    const std::vector<RaycastHit> hits = Physics::RaycastAll(ahead);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->Name(), "ball");
    EXPECT_EQ(hits[0].point, Vector3(0, 0, 3.5f));
    EXPECT_EQ(hits[0].normal, Vector3(0, 0, -1));
    EXPECT_NEAR(hits[1].distance, 10 - std::sqrt(2.f), 1e-4);

    EXPECT_EQ(Physics::Raycast(ahead).value().collider->Name(), "ball");
    EXPECT_EQ(Physics::Raycast(ahead, 100, LayerMask{1}).value().collider->Name(), "diamond");
    EXPECT_FALSE(Physics::Raycast(ahead, 3));
    EXPECT_FALSE(Physics::Raycast({{0, 0, 10}, {0, 0, 1}})) << "from inside one, with the other behind";
    // A height of 1.6 passes just over the ball's radius of 1.5.
    EXPECT_FALSE(Physics::Raycast({{0, 1.6f, 0}, {0, 0, 1}}));
    EXPECT_FALSE(Physics::Raycast({{NAN, 0, 0}, {0, 0, 1}}));
    EXPECT_NEAR(Physics::Raycast({{0, 9, 10}, {0, -1, 0}}).value().normal.y, 1, 1e-5);

    ball->SetActive(false);
    EXPECT_EQ(Physics::RaycastAll(ahead).size(), 1u);
}

TEST(Physics, OverlapFollowsTheShapesAndNotTheirBounds) {
    const auto box = [](Vector3 at, Vector3 angles) {
        return Shape{Shape::Kind::Box, at, FromEuler(angles), Vector3(1)};
    };
    const auto sphere = [](Vector3 at) { return Shape{Shape::Kind::Sphere, at, {}, Vector3(1)}; };
    // The rows come in pairs on either side of a limit. Ones as the size mean radius 1 or half
    // extents 1: a box turned by 45 degrees reaches its neighbour up to 1 + 1.414 = 2.414 along
    // the diagonal, where 1.6 gives 2.263 and 1.8 gives 2.546.
    const struct {
        Shape a, b;
        bool overlap;
    } cases[] = {
        {sphere({}), sphere({1.4f, 1.4f, 0}), true},
        {sphere({}), sphere({1.5f, 1.5f, 0}), false},
        {box({}, {}), sphere({1.7f, 1.7f, 0}), true},
        {box({}, {}), sphere({1.8f, 1.8f, 0}), false},
        {box({}, {}), box({1.6f, 0, 1.6f}, {0, 45, 0}), true},
        {box({}, {}), box({1.8f, 0, 1.8f}, {0, 45, 0}), false},
        {box({}, {45, 0, 0}), box({0, 0, 2.8f}, {0, 45, 0}), true},
        {box({}, {45, 0, 0}), box({0, 0, 2.9f}, {0, 45, 0}), false},  // only edge against edge tells
        {box({}, {}), box({NAN, 0, 0}, {}), false},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(row.a.Overlaps(row.b), row.overlap) << &row - cases;
        // The answer must not depend on which shape is asked; `&row - cases` prints the index of
        // the failing row.
        EXPECT_EQ(row.b.Overlaps(row.a), row.overlap) << &row - cases;
    }
}

TEST(Physics, BothSidesHearOfEachTriggerEntryOnce) {
    test::TestEngine engine;
    const auto gate = engine.Spawn(R"({"name": "gate", "components": [{"type": "BoxCollider", "isTrigger": true}]})");
    const auto ball =
        engine.Spawn(R"({"name": "ball", "position": [5, 0, 0], "components": [{"type": "SphereCollider"}]})");
    // The wall overlaps the ball from the start, but neither is a trigger, so the ball must hear
    // nothing.
    engine.Spawn(R"({"name": "wall", "position": [5, 0, 0], "components": [{"type": "BoxCollider"}]})");
    const auto gateLog = gate->AddComponent<EntryLog>();
    const auto ballLog = ball->AddComponent<EntryLog>();

    engine.Step();
    EXPECT_THAT(ballLog->entered, IsEmpty());

    // Half a box and the ball's radius reach 0.5 + 0.5 = 1, so 0.9 overlaps. Three steps in a row
    // must still log one entry.
    ball->GetTransform().SetPosition({0.9f, 0, 0});
    engine.Step(3);
    EXPECT_THAT(gateLog->entered, ElementsAre("ball"));
    EXPECT_THAT(ballLog->entered, ElementsAre("gate"));

    ball->GetTransform().SetPosition({5, 0, 0});
    // This step lets the engine see the two apart; without it the return would not count as a new
    // entry.
    engine.Step();
    ball->GetTransform().SetPosition({});
    // Destroys the ball in the middle of its own entry, and the steps after that must cope with
    // its absence.
    gateLog->then = [](Collider& other) { DestroyImmediate(other.Owner()); };
    engine.Step(2);
    EXPECT_THAT(gateLog->entered, ElementsAre("ball", "ball"));
    EXPECT_FALSE(ball);
}

}  // namespace
}  // namespace adit::engine
