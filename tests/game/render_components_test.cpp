/*
 * Runs the game's render components inside a test engine and checks what they leave behind:
 * material values, transforms, global render settings and the pixels of a screenshot. Most tests
 * spawn objects from JSON, step whole frames and then compare, so the expected numbers follow from
 * a frame lasting 1/32 of a second and a screen of 100 by 100 pixels. Object names and relative
 * paths in the JSON matter, because components find their cameras and targets through them. Errors
 * the components log are collected by the engine and taken from it.
 */
#include <gmock/gmock.h>

#include "engine/render/input.h"
#include "engine/screen.h"
#include "engine/world.h"
#include "game/render/camera_helpers.h"
#include "game/render/change_mat_color.h"
#include "game/render/mesh_overlay.h"
#include "game/render/offscreen_sp.h"
#include "game/render/scene_lighting.h"
#include "game/time/timer_manager.h"
#include "support/pictures.h"
#include "support/test_engine.h"

namespace adit::game {
namespace {

using namespace engine;
using namespace test;

class RenderComponents : public testing::Test {
protected:
    // Timers do not advance by themselves: the manager is updated in the Services phase of each
    // frame, so that stepping the engine also runs them.
    RenderComponents() {
        engine.App().On(Phase::Services).Add([] { TimerManager::Instance().OnUpdate(); });
    }

    // The extra fields are pasted behind the last one of ChangeMatColor, so they must be empty or
    // begin with a comma.
    Handle<SceneObject> SpawnFader(const std::string& fields) {
        return engine.Spawn(R"({"components": [{"type": "SkinnedMeshRenderer", "material": {"type": "Material",
            "colors": [{"name": "_MainColor", "value": [100, 0, 0, 0]}]}}, {"type": "ChangeMatColor",
            "StartColor": [0, 0, 0, 0], "MaxColor": [8, 0, 0, 0], "StayColor": [4, 0, 0, 0], "EndColor": [2, 0, 0, 0],
            "StayTiling": [3, 1], "EndTiling": [7, 1], "StayOffset": [2, 0], "EndOffset": [6, 0])" +
                            fields + "}]}");
    }

    TestEngine engine{
        {.settings = {{"screenWidth", "100"}, {"screenHeight", "100"}, {"layers", "SpecialEffect,Terrain"}}}};
};

TEST_F(RenderComponents, TheMaterialFadeGoesThroughItsPhasesAndDisablesItself) {
    const Handle<SceneObject> object = SpawnFader("");
    const Handle<Renderer> renderer = object->GetComponent<Renderer>();
    const Handle<ChangeMatColor> fade = object->GetComponent<ChangeMatColor>();
    // Outside the peak the colour is added to the material's 100, while at the peak MaxColor's 8
    // stands alone. Each fade takes 32 frames. Frame 66 is 2 frames into the one from MaxColor to
    // StayColor, which gives 100 + 8 - 4 * 2/32 = 107.75 and a tiling of 1 + 2 * 2/32 = 1.125.
    // Frame 144 is halfway from StayColor to EndColor, hence 103 and 5.
    struct Row {
        int frame;
        float red, tiling;
    };
    // 32 frames are a second. The frame that ends the peak, 65, writes nothing.
    constexpr Row kRows[] = {{0, 100, 1},  {16, 104, 2}, {32, 8, 3},    {65, 8, 3},    {66, 107.75f, 1.125f},
                             {80, 106, 2}, {96, 104, 3}, {128, 104, 3}, {144, 103, 5}, {160, 102, 7}};
    // Starting at -1 makes the first difference 1, so the row for frame 0 is read after one step.
    int frame = -1;
    for (const Row& row : kRows) {
        EXPECT_TRUE(fade->IsEnabled());
        engine.Step(row.frame - std::exchange(frame, row.frame));
        EXPECT_EQ(renderer->OwnMaterial().GetColor("_MainColor").r, row.red) << row.frame;
        EXPECT_EQ(renderer->OwnMaterial().main.scale.x, row.tiling) << row.frame;
        EXPECT_EQ(renderer->OwnMaterial().main.offset.x, row.tiling - 1) << row.frame;
    }
    EXPECT_FALSE(fade->IsEnabled());
    EXPECT_EQ(renderer->SharedMaterial()->GetColor("_MainColor").r, 100);

    fade->SetEnabled(true);
    // Eight frames are a quarter of the fade in: 100 + 8/4 = 102. Counted from the 102 that the
    // first run left behind, it would be 104.
    engine.Step(8);
    EXPECT_EQ(renderer->OwnMaterial().GetColor("_MainColor").r, 102);
}

TEST_F(RenderComponents, TheMaterialFadeSurvivesPhasesOfNoLengthAndAnObjectWithoutAMesh) {
    const Handle<SceneObject> object =
        SpawnFader(R"(, "FadeInTime": 0, "MaxStayTime": 0, "MaxFadeStayTime": 0, "Durtime": 0, "FadeOutTime": 0)");
    const Handle<ChangeMatColor> idle = SceneObject::Create()->AddComponent<ChangeMatColor>();
    // Phases of no length must not divide by zero. They still take frames of their own, and show
    // their end values: 8 at the peak, then 100 + 4 and finally 100 + 2.
    for (const float red : {8.f, 8.f, 104.f, 104.f, 102.f}) {
        engine.Step();
        EXPECT_EQ(object->GetComponent<Renderer>()->OwnMaterial().GetColor("_MainColor").r, red);
    }
    engine.Step(200);
    EXPECT_TRUE(idle->IsEnabled());
}

TEST_F(RenderComponents, TheOverlayCoversItsMeshAndWrapsItsOffsetBothWays) {
    SceneObject::Create()->AddComponent<Camera>();
    const Handle<SceneObject> ore =
        engine.Spawn(R"({"name": "Ore", "layer": "Terrain", "position": [0, 0, 3], "components": [
        {"type": "MeshFilter", "primitive": "Cube"}, {"type": "MeshRenderer"},
        {"type": "MeshOverlay", "scrollUVSpeed": [8, -8], "meshScaleOffest": [10, 20, 30],
         "overlayMaterial": {"type": "Material", "color": "#ff000080"}}]})");
    engine.Step();

    const Handle<Transform> overlay = ore->GetTransform().Find("Ore(Overlay)");
    EXPECT_EQ(overlay->Owner().Layer(), ore->Layer());
    // The configured 30 counts in thousandths on top of the full size: 1 + 30/1000.
    EXPECT_FLOAT_EQ(overlay->LocalScale().z, 1.03f);
    EXPECT_EQ(Screenshot().At(50, 50), (Pixel{255, 127, 127, 255}));

    const Vector2& offset = overlay->Owner().GetComponent<Renderer>()->OwnMaterial().main.offset;
    // A speed of 8 moves the offset by 8/32 = 0.25 a frame. Going below 0 jumps to 1, as y does in
    // the first frame, and going above 1 jumps to 0. Four more frames take x over 0.5, 0.75 and 1
    // to 0, and y from 1 down to 0. The reference follows the renderer's own material, while the
    // configured one keeps its offset.
    EXPECT_EQ(offset, Vector2(0.25f, 1));
    engine.Step(4);
    EXPECT_EQ(offset, Vector2(0, 0));
    EXPECT_EQ(ore->GetComponent<MeshOverlay>()->overlayMaterial->main.offset, Vector2());
}

TEST_F(RenderComponents, TheOffscreenPassDrawsEffectsOverTheBlendedScene) {
    const auto addQuad = [](const char* layer, const Vector3& position, float size, Pixel color) {
        const Handle<SceneObject> quad = CreatePrimitive(PrimitiveType::Quad);
        quad->SetLayer(Layers::NameToLayer(layer));
        quad->GetTransform().SetPosition(position);
        quad->GetTransform().SetLocalScale(Vector3(size));
        quad->GetComponent<Renderer>()->OwnMaterial().color = color.ToColor();
    };
    addQuad("Default", {0, 0, 5}, 8, kWhite);
    addQuad("SpecialEffect", {0, 0, 6}, 2, kGreen);
    // The UI quad is nearest and would hide everything, so the pixels below also show that it is
    // not drawn. The green quad lies behind the white one and is seen only because effects are
    // drawn afterwards.
    addQuad("UI", {0, 0, 1}, 10, kBlue);
    const Handle<SceneObject> object = engine.Spawn(R"({"components": [{"type": "Camera", "orthographic": true},
        {"type": "OffscreenSP", "cullMask": ["SpecialEffect"], "downSampleFactor": 0,
         "blendShader": {"type": "Shader"}, "blendShaderWhite": {"type": "Shader"}}]})");
    const Handle<OffscreenSP> pass = object->GetComponent<OffscreenSP>();
    engine.Step();
    // The blend materials exist only after the first step. Different colours tell which of them
    // was used.
    pass->blendMat->color = kRed.ToColor();
    pass->blendMatWhite->color = kBlue.ToColor();

    // A unit is 10 pixels wide, so the green quad of size 2 begins at pixel 40, and pixel 39 shows
    // the blended scene.
    EXPECT_EQ(Screenshot().At(40, 50), kGreen);
    EXPECT_EQ(Screenshot().At(39, 50), kRed);
    pass->blackBackGround = false;
    EXPECT_EQ(Screenshot().At(39, 50), kWhite);
    pass->whiteBackGround = true;
    EXPECT_EQ(Screenshot().At(39, 50), kBlue);

    pass->downSampleFactor = 2;
    // Pixel 39 has its centre at 39.5, which is 19.75 at half the size. That lies between the
    // centres 19.5 (blue) and 20.5 (green), giving three quarters of 255 in blue and one quarter
    // in green.
    EXPECT_EQ(Screenshot().At(39, 50), (Pixel{0, 64, 191, 255})) << "stretched from half the size";
    const size_t objects = World::Instance().ObjectCount();
    Screenshot();
    EXPECT_EQ(World::Instance().ObjectCount(), objects);

    Screen::Instance().Resize(200, 100);
    // The middle is now at pixel 100 and the white quad spans 60 to 139, so 50 is outside it and
    // 70 inside.
    EXPECT_EQ(Screenshot().At(50, 50), kBlack);
    EXPECT_EQ(Screenshot().At(70, 50), kBlue);

    const Handle<Material> blend = pass->blendMat;
    DestroyImmediate(pass);
    EXPECT_FALSE(blend || object->GetTransform().Find("PreCamera") || object->GetTransform().Find("SPCamera"));
    // The quads are still in the middle of the screen, but without the pass the camera draws none
    // of them.
    EXPECT_EQ(Screenshot().At(100, 50), kBlack);

    object->AddComponent<OffscreenSP>();
    engine.Step();
    DestroyImmediate(object);
}

TEST_F(RenderComponents, TheCameraSwitchesHoldTheirState) {
    const Handle<SceneObject> main = engine.Spawn(
        R"({"name": "Main Camera", "scale": [2, 3, 4], "components": [{"type": "Camera"}, {"type": "RenderDepthMap"},
            {"type": "CameraDepthBuffer"}, {"type": "ScaleByDistanceBattleCamera"}]})");
    const Handle<SceneObject> ui =
        engine.Spawn(R"({"name": "UIRoot_uipkg", "children": [{"name": "Camera"}]})")->GetTransform().Child(0).Owner();
    engine.Spawn(R"({"components": [{"type": "ControlCamera", "displayCamera": true}]})");
    engine.Step();
    // Both switches are turned against displayCamera, and one frame has to turn them back.
    main->SetActive(false);
    ui->SetActive(true);
    engine.Step();
    EXPECT_TRUE(main->IsActiveSelf());
    EXPECT_FALSE(ui->IsActiveSelf());

    EXPECT_EQ(main->GetComponent<Camera>()->depthTextureMode, DepthTextureMode::Depth);
    const Handle<CameraDepthBuffer> depth = main->GetComponent<CameraDepthBuffer>();
    depth->SetDepthTextureMode();
    EXPECT_EQ(main->GetComponent<Camera>()->depthTextureMode, DepthTextureMode::None);
    depth->isDepth = true;
    depth->SetDepthTextureMode();
    EXPECT_EQ(main->GetComponent<Camera>()->depthTextureMode, DepthTextureMode::Depth);

    main->GetTransform().SetLocalScale(Vector3(1));
    // The scale was remembered before the change above, and is not read from the transform on
    // demand.
    EXPECT_EQ(main->GetComponent<ScaleByDistanceBattleCamera>()->defaultScale, Vector3(2, 3, 4));
}

TEST_F(RenderComponents, BillboardsAndFixedRotationsIgnoreHowTheirParentTurns) {
    const Handle<SceneObject> rig = engine.Spawn(R"({"rotation": [20, 70, 0], "children": [
        {"name": "Eye", "components": [{"type": "Camera"}]},
        {"position": [3, 0, 4], "components": [{"type": "Canvas", "mode": "World", "worldCamera": "../Eye"}, {"type": "CanvasBillboard"}]},
        {"components": [{"type": "FixedRotation"}]}]})");
    engine.Step();
    // The rig turns before the eye is placed, since the eye is its child and would be carried
    // along. The canvas's (3, 0, 4) becomes (4, 0, -3), straight along z from the eye, so its
    // forward points away from the eye.
    rig->GetTransform().SetRotation(FromEuler({0, 90, 0}));
    Transform& eye = rig->GetTransform().Child(0);
    eye.SetPosition({4, 0, 5});
    eye.SetRotation(FromEuler({0, 0, 90}));
    engine.Step();
    for (const int child : {1, 2}) EXPECT_NEAR(rig->GetTransform().Child(child).Forward().z, -1, 1e-5) << child;
    EXPECT_NEAR(glm::dot(rig->GetTransform().Child(1).Up(), eye.Up()), 1, 1e-5) << "it rolls with its camera";
}

TEST_F(RenderComponents, TheFreeLookCameraCirclesOnlyWhileTheButtonIsHeld) {
    const Transform& eye = engine
                               .Spawn(R"({"children": [{"position": [0, 0, -4],
        "components": [{"type": "FreeLookCamera", "target": ".."}, {"type": "EditFreeLookCam"}]}]})")
                               ->GetTransform()
                               .Child(0);
    const auto play = [&](const Input::Report& report) {
        Input::Instance().Inject(report);
        engine.Step();
    };
    play(Input::MouseMove{{100, 0}});
    play(Input::MouseChange{{100, 0}, true});
    // Only these 360 pixels count and turn the camera by a quarter circle, from (0, 0, -4) to (-4,
    // 0, 0), still facing its target. The moves before the press and after the release must add
    // nothing.
    play(Input::MouseMove{{460, 0}});
    play(Input::MouseChange{{460, 0}, false});
    play(Input::MouseMove{{0, 0}});
    EXPECT_NEAR(eye.Position().x, -4, 1e-3);
    EXPECT_NEAR(eye.Forward().x, 1, 1e-3);
}

TEST_F(RenderComponents, ASceneInstallsItsRenderSettingsAndLightmaps) {
    const Handle<SceneObject> map = engine.Spawn(R"({"components": [{"type": "MeshRenderer"},
        {"type": "MapSetting", "Fog": true, "Fogmode": "Linear", "LinearFogEnd": 40},
        {"type": "MonoLightSetting", "lightFars": [{"type": "RenderTexture"}, null], "lightNear": {"type": "RenderTexture"},
         "lightProbes": {"type": "LightProbes"}},
        {"type": "SceneLightMapInfo", "m_LightMapInfo": [{}, {"TheRenderer": ".", "lightMapIndex": 1, "LightMapScaleOffset": [1, 2, 3, 4]}]}]})");
    ASSERT_EQ(Lightmaps::Instance().entries.size(), 2);
    EXPECT_EQ(Lightmaps::Instance().entries[1].direction, map->GetComponent<MonoLightSetting>()->lightNear);
    EXPECT_EQ(Lightmaps::Instance().mode, Lightmaps::Mode::NonDirectional);
    EXPECT_EQ(Lightmaps::Instance().probes, map->GetComponent<MonoLightSetting>()->lightProbes);
    // Two empty handles would also compare equal above, so this makes sure that there are probes
    // at all.
    EXPECT_TRUE(Lightmaps::Instance().probes);
    EXPECT_EQ(map->GetComponent<Renderer>()->lightmapScaleOffset, Vector4(1, 2, 3, 4));

    engine.Step();
    // The 5 is planted to see who writes next: the settings are applied once and then left alone,
    // unless IsEditor is set.
    EXPECT_EQ(std::exchange(RenderSettings::Instance().fogEndDistance, 5), 40);
    engine.Step();
    EXPECT_EQ(RenderSettings::Instance().fogEndDistance, 5);
    map->GetComponent<MapSetting>()->IsEditor = true;
    engine.Step();
    EXPECT_EQ(RenderSettings::Instance().fogEndDistance, 40);
}

TEST_F(RenderComponents, OneThatLacksWhatItWorksOnLogsThatOnceWithItsObjectsName) {
    for (const std::string type : {"RenderDepthMap", "CanvasBillboard", "OffscreenSP", "EditFreeLookCam"}) {
        engine.Spawn(R"({"name": "Bare", "components": [{"type": ")" + type + "\"}]}");
        // Three frames would show an error repeated per frame. Objects of earlier rounds are still
        // in the world, so they must stay quiet too.
        engine.Step(3);
        EXPECT_THAT(engine.TakeErrors(), testing::ElementsAre(testing::HasSubstr(type + " on \"Bare\"")));
    }
}

}  // namespace
}  // namespace adit::game
