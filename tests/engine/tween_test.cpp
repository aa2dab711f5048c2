/*
 * Checks tweens by stepping time in quarters of a second and comparing the values that they write.
 * Many tests drive one float of the fixture, sample it after each quarter and collect letters from
 * callbacks, so the course of a value and the order of its callbacks both show as short lists.
 * Quarters are exact in binary, which allows exact comparison.
 */
#include <gmock/gmock.h>

#include "engine/time.h"
#include "engine/tween/tweens.h"
#include "support/test_engine.h"

namespace adit::engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Moment = Tween::Moment;

struct TweenTest : testing::Test {
    float value = 0;
    std::string calls;
    test::TestEngine engine;
    // Declared after the engine, for members are made in that order and the object is created
    // within the engine.
    Transform& transform = SceneObject::Create()->GetTransform();

    template <class T>
    static Tweens::Made To(T& variable, T end, float duration) {
        // Both closures refer to the caller's variable, which must therefore outlive the steps
        // that move the tween.
        return Tweens::To<T>([&] { return variable; }, [&](T next) { variable = next; }, end, duration);
    }

    base::Action Note(char letter) {
        return [this, letter] { calls += letter; };
    }

    /// The value after each of that many quarters of a second.
    std::vector<float> Quarters(int count) {
        std::vector<float> values;
        while (count-- > 0) {
            engine.Step(1, 0.25);
            values.push_back(value);
        }
        return values;
    }
};

TEST(Ease, EveryEaseRunsFromZeroToOneWithoutALeap) {
    for (const auto& entry : EnumNames(Ease{}))
        for (int i = 0; i < 1000; ++i)
            ASSERT_NEAR(Eased(entry.value, i / 1000.f), Eased(entry.value, (i + 1) / 1000.f), 0.05) << entry.name << i;
    EXPECT_EQ(Eased(Ease::InQuad, 0.5f), 0.25f);
    // 1 - 0.5^3 here and 1 - 2 * 0.25^2 in the next line both give 0.875.
    EXPECT_EQ(Eased(Ease::OutCubic, 0.5f), 0.875f);
    EXPECT_EQ(Eased(Ease::InOutQuad, 0.75f), 0.875f);
    EXPECT_GT(Eased(Ease::OutBack, 0.7f), 1);
}

TEST_F(TweenTest, WaitsLoopsAndCallsBackInOrder) {
    const auto tween = To(value, 4.f, 0.5f);
    tween->SetDelay(0.5f);
    tween->SetLoops(3, LoopType::PingPong);
    tween->On(Moment::Start, Note('s'));
    tween->On(Moment::Loop, Note('l'));
    tween->On(Moment::Complete, Note('c'));
    tween->On(Moment::Kill, Note('k'));

    // Two quarters of delay, once and not per loop, then three runs of two quarters each: there,
    // back and there. The ninth shows that the end value stands. Loop is called after the last run
    // too, before Complete and Kill.
    EXPECT_THAT(Quarters(9), ElementsAre(0, 0, 2, 4, 2, 0, 2, 4, 4));
    EXPECT_EQ(calls, "slllck");
}

TEST_F(TweenTest, FromRelativeAndEaseShapeTheWay) {
    value = 10;
    const auto tween = To(value, 16.f, 1);
    tween->SetRelative();
    tween->SetEase(Ease::InQuad);
    // The relative end is 10 + 16 = 26, and From swaps the ends and applies the new start at once.
    // InQuad covers 1/16 of the 16 in the first quarter, which gives 25.
    tween->From();
    EXPECT_EQ(value, 26);
    EXPECT_THAT(Quarters(4), ElementsAre(25, 22, 17, 10));
}

TEST_F(TweenTest, AKeptTweenCanBePausedReversedAndRestarted) {
    const auto tween = To(value, 4.f, 1);
    tween->SetAutoKill(false);
    tween->On(Moment::Complete, [&] { tween->PlayBackwards(); });
    EXPECT_THAT(Quarters(9), ElementsAre(1, 2, 3, 4, 3, 2, 1, 0, 0));

    tween->Restart();
    tween->Seek(0.5f);
    tween->Pause();
    EXPECT_THAT(Quarters(1), ElementsAre(2));

    tween->Play();
    Time::SetScale(0);
    EXPECT_THAT(Quarters(1), ElementsAre(2));
    tween->SetUnscaled(true);
    EXPECT_THAT(Quarters(1), ElementsAre(3));
}

TEST_F(TweenTest, ASequenceChainsItsTweensAndPlaysThemAgainInEachLoop) {
    float other = 0;
    const auto sequence = Tweens::NewSequence();
    sequence->AppendCallback(Note('a'));
    sequence->Append(To(value, 2.f, 0.5f));
    sequence->AppendInterval(0.25f);
    sequence->Append(To(value, 8.f, 0.5f));
    sequence->Join(To(other, 1.f, 0.25f));
    sequence->AppendCallback(Note('z'));
    sequence->InsertCallback(0.6f, Note('m'));
    sequence->SetLoops(2);

    // The first tween takes 0 to 0.5, a gap lasts until 0.75, and the second runs until 1.25 with
    // the joined one beside it. The fifth quarter falls on the seam between the loops and shows
    // the start, 0, not the end, 8.
    EXPECT_THAT(Quarters(4), ElementsAre(1, 2, 2, 5));
    EXPECT_EQ(other, 1);
    EXPECT_THAT(Quarters(7), ElementsAre(0, 1, 2, 2, 5, 8, 8));
    EXPECT_EQ(calls, "amzamz");
    EXPECT_FALSE(sequence->IsAlive());
}

TEST_F(TweenTest, ASequenceRefusesWhatItCannotPlay) {
    const auto sequence = Tweens::NewSequence();
    const auto endless = To(value, 1.f, 1);
    endless->SetLoops(Tween::kForever);
    const auto inner = Tweens::NewSequence();
    sequence->Append(inner);

    EXPECT_THAT(test::FailureOf([&] { sequence->Append(endless); }), HasSubstr("forever"));
    EXPECT_THAT(test::FailureOf([&] { sequence->Append(sequence); }), HasSubstr("another tween"));
    EXPECT_THAT(test::FailureOf([&] { inner->Append(sequence); }), HasSubstr("part of a sequence"));
    EXPECT_THAT(test::FailureOf([&] { sequence->AppendInterval(NAN); }), HasSubstr("finite"));
}

TEST_F(TweenTest, WhatACallbackDoesToItsTweenStands) {
    const auto sequence = Tweens::NewSequence();
    // Killed at time 0, the sequence must not go on to the tween without duration that stands at
    // the same moment.
    sequence->AppendCallback([&] { sequence->Kill(); });
    sequence->Append(To(value, 1.f, 0));
    engine.Step();
    EXPECT_EQ(value, 0);

    const auto again = To(value, 2.f, 0.5f);
    again->On(Moment::Complete, [&] { again->Restart(); });
    EXPECT_THAT(Quarters(3), ElementsAre(1, 0, 1));

    // Complete leads back into this callback, so the tween would go round for ever within one
    // step; it is ended with an error instead.
    again->On(Moment::Complete, [&] {
        again->Restart();
        again->Complete();
    });
    Quarters(1);
    EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr("without end")));
    EXPECT_FALSE(again->IsAlive());
}

TEST_F(TweenTest, ATweenEndsWithItsTargetOrItsFailureAndTheOthersGoOn) {
    const auto doomed = SceneObject::Create();
    Tweens::Move(doomed->GetTransform(), {1, 0, 0}, 1)->On(Moment::Kill, Note('k'));
    Tweens::To<float>([] { return 0.f; }, [](float) { throw base::Error("broken"); }, 1, 1);
    Tweens::Scale(transform, {3, 3, 3}, 9);
    To(value, 4.f, 1);
    Destroy(doomed);

    EXPECT_THAT(Quarters(3), ElementsAre(1, 2, 3));
    EXPECT_EQ(calls, "k");
    EXPECT_THAT(engine.TakeErrors(), ElementsAre("broken"));
    // One tween of this target is left, the unfinished scale, and the true takes it to its end
    // value instead of leaving it partway.
    EXPECT_EQ(Tweens::Kill(transform, true), 1);
    EXPECT_EQ(transform.LocalScale(), Vector3(3));
}

TEST_F(TweenTest, EachKindOfValueMixesInItsOwnWay) {
    uint32_t coins = 10;
    std::string text = "金:ab";
    Quaternion turn = FromEuler({0, 350, 0});
    Rect rect;
    To(coins, 0u, 1)->SetEase(Ease::OutBack);
    To<std::string>(text, "金:矿工们", 1);
    To(turn, FromEuler({0, 30, 0}), 1);
    To(rect, Rect{2, 4, 6, 8}, 1);

    // Half of five characters counts as three: the text has taken "金:矿" and keeps the old "b"
    // behind it. The turn goes the short way, 40 degrees through 360, so its middle is at 10.
    Quarters(2);
    EXPECT_EQ(coins, 0u) << "the overshoot must not wrap round";
    EXPECT_EQ(text, "金:矿b");
    EXPECT_NEAR(ToEuler(turn).y, 10, 1e-3);
    EXPECT_EQ(rect, (Rect{1, 2, 3, 4}));
}

TEST_F(TweenTest, ShortcutsPassTheirMidpointAndEndExactly) {
    // The doubled point makes a stretch without length. Half of the 3 + 5 = 8 units is 4: all of
    // the first leg and 1 of the second.
    const std::vector<Vector3> corner{{3, 0, 0}, {3, 0, 0}, {3, 0, 5}};
    const struct {
        std::function<void()> start;
        Vector3 half, end;
    } cases[] = {
        {[&] { Tweens::Path(transform, corner, 1, PathType::Linear, PathMode::Face3D); }, {3, 0, 1}, {3, 0, 5}},
        {[&] {
             Tweens::Path(transform, {{1, 1, 0}, {2, 0, 0}}, 1, PathType::Smooth, PathMode::Face2D);
         },
         {1, 1, 0},
         {2, 0, 0}},
        {[&] { Tweens::Path(transform, {{}}, 1, PathType::Smooth, PathMode::Face3D); }, {}, {}},
        {[&] {
             Tweens::Jump(transform, {4, 0, 0}, 3, 1, 1);
         },
         {2, 3, 0},
         {4, 0, 0}},
        {[&] { Tweens::MoveAxis(transform, 0, 2, 1), Tweens::MoveAxis(transform, 1, 4, 0.5f); }, {1, 4, 0}, {2, 4, 0}},
        {[&] {
             Tweens::Shake(transform, {1, 1, 1}, 0.5f), Tweens::PunchPosition(transform, {1, 0, 0}, 0);
         },
         {},
         {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        transform.SetPosition({});
        row.start();
        Quarters(2);
        EXPECT_LT(glm::distance(transform.Position(), row.half), 1e-4);
        Quarters(2);
        EXPECT_EQ(transform.Position(), row.end);
    }

    Tweens::Path(transform, {{-5, 0, 0}}, 1, PathType::Linear, PathMode::Face3D);
    Quarters(4);
    // The path left it facing -x, and half of a whole turn faces it towards +x. The shortest way
    // to the same rotation would not turn it at all.
    Tweens::Spin(transform, {0, 360, 0}, 1);
    Quarters(2);
    EXPECT_NEAR(transform.Forward().x, 1, 1e-4);
}

}  // namespace
}  // namespace adit::engine
