/*
 * Checks debugging overlays by what reaches the screen, and a preference helper by the keys it
 * leaves in the store. The overlay tests advance the engine by hand and then look at a screenshot
 * or at the active renderers, so the number and length of the steps before each look decide the
 * outcome.
 */
#include <gmock/gmock.h>

#include "engine/preferences.h"
#include "engine/render/renderer.h"
#include "platform/overlays/debug_manager.h"
#include "platform/overlays/fps_show.h"
#include "platform/xj_player_prefs_util.h"
#include "support/pictures.h"
#include "support/test_game.h"

namespace adit::platform {
namespace {

using engine::Vector3;
using testing::ElementsAre;

bool OnScreen(engine::Pixel pixel) {
    const engine::Bitmap picture = test::Screenshot();
    return std::find(picture.Pixels().begin(), picture.Pixels().end(), pixel) != picture.Pixels().end();
}

TEST(FPSShow, IsGreenAboveTwentyFramesASecondAndRedFromThereDown) {
    test::TestEngine engine;
    const auto overlay = engine::SceneObject::Create()->AddComponent<FPSShow>();
    engine.Step(1, 0);
    EXPECT_TRUE(OnScreen(test::kGreen));

    engine.Step(18, 0);
    // The frames add up to 1 + 18 + 1 = 20 within a single second, and a rate of exactly 20
    // already counts as red.
    engine.Step(1, 1);
    EXPECT_EQ(overlay->Fps(), 20);
    EXPECT_TRUE(OnScreen(test::kRed));

    // Seventeen frames giving 32 fit a default step of 1/32 s: sixteen last exactly 0.5 s and
    // leave the old figure, and the next one renews it.
    engine.Step(16);
    EXPECT_EQ(overlay->Fps(), 20) << "the interval has been reached, but not passed";
    engine.Step();
    EXPECT_EQ(overlay->Fps(), 32);
    EXPECT_TRUE(OnScreen(test::kGreen));
}

TEST(FPSShow, IsShownInTheEditorOnly) {
    for (const engine::BuildKind build : {engine::BuildKind::Development, engine::BuildKind::Editor}) {
        test::TestGame game({.build = build}, test::TestGame::kBeforeFirstFrame);
        const bool editor = build == engine::BuildKind::Editor;
        // The flag is set against the expected result, so a pass shows that the build kind decides
        // and not the caller.
        engine::SceneObject::Find("AppMain")->AddComponent<FPSShow>()->SetEnabled(!editor);
        game.Step();
        EXPECT_EQ(OnScreen(test::kGreen), editor);
    }
}

TEST(DebugManager, ShowsMarkersOnlyWhileDebugging) {
    test::TestEngine engine;
    engine::SceneObject::Create("AppMain");
    DebugManager& markers = DebugManager::GetInstace();
    const auto sizesAt = [&](float x) {
        engine.Step();
        std::vector<Vector3> sizes;
        for (const auto& renderer : engine::FindActiveComponents<engine::Renderer>())
            if (renderer->GetTransform().Position().x == x) sizes.push_back(renderer->WorldBounds().extents * 2.f);
        return sizes;
    };
    const Vector3 posts[] = {{1, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    markers.ShowPostionList(posts);
    markers.ShowSphere({1, 0, 0}, 1);
    EXPECT_THAT(sizesAt(1), ElementsAre());

    markers.isDebug = true;
    markers.ShowPostionList(posts);
    markers.ShowPostionList(posts);
    // Both lists hold two posts at x = 1, and one marker is left after this: a repeated list does
    // not add to the former, and clearing takes one of two duplicates.
    markers.clearPostion(posts[0]);
    EXPECT_THAT(sizesAt(1), ElementsAre(Vector3(0.1f, 0.8f, 0.1f)));

    markers.ShowSkillRangeRect({3, 0, 0}, {}, 5, 10);
    markers.isDebug = false;
    markers.clearPostionList();
    EXPECT_THAT(sizesAt(2), ElementsAre());
    // The frame that `sizesAt` runs counts too: the rectangle still shows after 1 + 61 + 1 = 63
    // frames and is gone after the 64th. Clearing the posts did not remove it.
    engine.Step(61);
    EXPECT_THAT(sizesAt(3), ElementsAre(Vector3(10, 0, 5)));
    EXPECT_THAT(sizesAt(3), ElementsAre());
}

TEST(XJPlayerPrefsUtil, KeepsEachKindUnderItsDerivedKeys) {
    test::TestEngine engine;
    using Prefs = XJPlayerPrefsUtil;
    const engine::Preferences& store = engine::Preferences::Instance();
    EXPECT_FALSE(Prefs::GetBool("k"));
    // An unset number array reads as a single zero, an unset string array as empty.
    EXPECT_THAT(Prefs::GetIntArray("k"), ElementsAre(0));
    EXPECT_THAT(Prefs::GetFloatArray("k"), ElementsAre(0));
    EXPECT_THAT(Prefs::GetStringArray("k"), ElementsAre());
    EXPECT_EQ(Prefs::GetQuaternion("k").w, 0);

    Prefs::SetBool("k", true);
    Prefs::SetIntArray("k", std::array{4, 5});
    Prefs::SetFloatArray("k", std::array{0.5f});
    Prefs::SetStringArray("k", std::vector<std::string>{"a", "b", "c"});
    Prefs::SetStringArray("k", std::vector<std::string>{"d", "e"});
    Prefs::SetStringArray("k", std::nullopt);
    Prefs::SetVector2("k", {1, 2});
    Prefs::SetVector3("k", {3, 4, 5});
    Prefs::SetQuaternion("k", {9, 6, 7, 8});

    EXPECT_EQ(store.GetString("kBool"), "True");
    EXPECT_EQ(store.GetInt("kIntArray1"), 5);
    EXPECT_EQ(store.GetInt("kFloatArray"), 1);
    // The shorter second array leaves the first one's third element in the store. Readers do not
    // see it, and `std::nullopt` changes nothing.
    EXPECT_EQ(store.GetString("kStringArray2"), "c");
    EXPECT_EQ(store.GetFloat("kVector2Y"), 2);
    EXPECT_EQ(store.GetFloat("kQuaternionW"), 9);
    EXPECT_TRUE(Prefs::GetBool("k"));
    EXPECT_THAT(Prefs::GetIntArray("k"), ElementsAre(4, 5));
    EXPECT_THAT(Prefs::GetFloatArray("k"), ElementsAre(0.5f));
    EXPECT_THAT(Prefs::GetStringArray("k"), ElementsAre("d", "e"));
    EXPECT_EQ(Prefs::GetVector3("k"), Vector3(3, 4, 5));
    EXPECT_EQ(Prefs::GetQuaternion("k"), engine::Quaternion(9, 6, 7, 8));
}

}  // namespace
}  // namespace adit::platform
