/*
 * Checks rendering by drawing small scenes and reading single pixels or counting colours in the
 * picture, next to tests of change detection, texture loading and particle playback. Most tests
 * share the `Cameras` fixture, whose round numbers let a world position be turned into a pixel by
 * hand. They place primitives, change one setting, take a screenshot and compare it with the
 * colours expected. Screen and picture coordinates both count y upwards from the bottom. A
 * screenshot can also change state that the next one sees, such as a texture drawn by a camera, so
 * the order of the calls matters.
 */
#include <array>
#include <cmath>
#include <random>
#include <span>
#include <tuple>
#include <utility>

#include <gmock/gmock.h>

#include "engine/render/camera.h"
#include "engine/render/look.h"
#include "engine/render/particle_effect.h"
#include "engine/render/renderer.h"
#include "engine/resources.h"
#include "engine/screen.h"
#include "support/pictures.h"
#include "support/test_engine.h"

namespace adit::engine {
namespace {

using namespace test;

// Passes when the two points lie less than 0.001 apart, which absorbs rounding in the projections;
// the listener gets the actual coordinates for the failure message.
MATCHER_P(IsNear, expected, "") {
    *result_listener << arg.x << ", " << arg.y << ", " << arg.z;
    return glm::length(arg - expected) < 1e-3f;
}

TEST(Look, ACheckFindsAChangeInAnyByteOfAValueOfAnySizeAndAValueMoreOrLess) {
    // One value of each size from 1 to 20 bytes, each taken in whole, so that every way of comparing the last bytes of
    // a value is used.
    auto values = []<size_t... N>(std::index_sequence<N...>) {
        // N runs from 0 to 19, so N + 1 gives the sizes 1 to 20.
        return std::tuple<std::array<uint8_t, N + 1>...>();
    }
    (std::make_index_sequence<20>());
    // The spans view the arrays inside `values`, so a byte changed through them changes what
    // `lookAt` feeds next.
    std::vector<std::span<uint8_t>> bytes;
    std::apply([&](auto&... value) { (bytes.emplace_back(value), ...); }, values);
    for (size_t i = 0; i < bytes.size(); ++i)
        for (size_t at = 0; at < bytes[i].size(); ++at) bytes[i][at] = static_cast<uint8_t>(i * 31 + at);
    // Feeds the first `count` values to a `Look` or a `LookCheck` and hands it back for chaining.
    // Feeding ends early once `Going()` is false, so a check that has its answer is given no more
    // values.
    const auto lookAt = [&](auto& look, size_t count) -> auto& {
        size_t taken = 0;
        std::apply([&](const auto&... value) { ((taken < count && look.Going() ? (look << value, ++taken) : 0), ...); },
                   values);
        return look;
    };

    Look look;
    lookAt(look, bytes.size());
    LookCheck same(look);
    EXPECT_TRUE(lookAt(same, bytes.size()).Unchanged());
    LookCheck fewer(look);
    // Values that match so far are not enough: a sequence that ends one value early must count as
    // changed, and so must one with a value too many.
    EXPECT_FALSE(lookAt(fewer, bytes.size() - 1).Unchanged());
    LookCheck more(look);
    EXPECT_FALSE((lookAt(more, bytes.size()) << uint8_t{0}).Unchanged());
    for (const std::span<uint8_t> value : bytes)
        for (uint8_t& byte : value) {
            // Flips a single bit and flips it back below, so each of the 1 + 2 + ... + 20 = 210
            // checks meets exactly one altered byte.
            byte ^= 0x40;
            LookCheck check(look);
            EXPECT_FALSE(lookAt(check, bytes.size()).Unchanged())
                << "byte " << &byte - value.data() << " of " << value.size();
            byte ^= 0x40;
        }
}

TEST(Texture, ADamagedOrOversizedImageIsAnErrorThatNamesIt) {
    const base::Bytes png = Quarters().ToPng();
    base::Bytes huge = png;
    // In a PNG, bytes 16 to 19 hold the width, highest byte first. Setting byte 17 to 1 therefore
    // asks for a width of at least 65536.
    huge[17] = 1;
    TestEngine engine({.files = {{"resources/good.png", png},
                                 {"resources/cut.png", png.substr(0, 45)},
                                 {"resources/huge.png", huge},
                                 {"resources/text.png", "hello"}}});

    EXPECT_TRUE(Resources::Find<Texture>("good")->GetBitmap() == Quarters());
    for (const std::string name : {"cut", "huge", "text"}) {
        EXPECT_FALSE(Resources::Find<Texture>(name));
        // Taking the errors in each round leaves the list empty for the next, so exactly one error
        // per image is expected.
        EXPECT_THAT(engine.TakeErrors(), testing::ElementsAre(testing::HasSubstr(name + ".png")));
    }
}

/// A screen of 100 by 100, and a camera at the origin that sees a unit as 10 pixels at a distance of 5.
class Cameras : public testing::Test {
protected:
    // With a view of 90 degrees, the height seen at distance 5 is 2 * 5 = 10 units, spread over
    // 100 pixels.
    Cameras() { camera->fieldOfView = 90; }

    // Adds a primitive in one colour to the scene. The object outlives the local handle, and the
    // returned reference holds until the object is destroyed. The colour goes into the renderer's
    // own material, so that other primitives keep theirs.
    static Renderer& Show(PrimitiveType shape, const Vector3& position, Pixel color, float size = 1) {
        const Handle<SceneObject> object = CreatePrimitive(shape);
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetLocalScale(Vector3(size));
        object->GetComponent<Renderer>()->OwnMaterial().color = color.ToColor();
        return *object->GetComponent<Renderer>();
    }

    TestEngine engine{{.files = {{"resources/quarters.png", Quarters().ToPng()}},
                       .settings = {{"screenWidth", "100"}, {"screenHeight", "100"}, {"sortingLayers", "Near, Top"}}}};
    // Declared after `engine`, because members are built in this order and the camera needs a
    // running engine.
    Handle<Camera> camera = SceneObject::Create()->AddComponent<Camera>();
};

TEST_F(Cameras, ScreenPointsRaysAndThePictureAgree) {
    // x is 50 + 1 * 10 = 60 and y is 50 - 2 * 10 = 30; z keeps the depth, which turns negative
    // behind the camera.
    EXPECT_THAT(camera->WorldToScreenPoint({1, -2, 5}), IsNear(Vector3(60, 30, 5)));
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -5}).z, 0);

    // A screen that is not square and a camera turned about all axes keep swapped axes or a wrong
    // aspect ratio from cancelling out.
    Screen::Instance().Resize(100, 200);
    camera->GetTransform().SetPosition({3, 4, -5});
    camera->GetTransform().SetRotation(FromEuler({30, 40, 10}));
    Renderer& dot = Show(PrimitiveType::Sphere, {}, kRed, 0.3f);
    for (const bool orthographic : {false, true}) {
        camera->orthographic = orthographic;
        const Vector3 world = camera->ScreenToWorldPoint({20, 170, 7});
        EXPECT_THAT(camera->WorldToScreenPoint(world), IsNear(Vector3(20, 170, 7)));
        // Rays start on the near plane, at depth 0.3, not at the camera's position.
        EXPECT_THAT(camera->WorldToScreenPoint(camera->ScreenPointToRay({20, 170}).PointAt(0)),
                    IsNear(Vector3(20, 170, 0.3f)));
        const Ray ray = camera->ScreenPointToRay({20, 170});
        // The distance from the ray's origin leads back to the point only if the ray's direction
        // has length 1.
        EXPECT_THAT(ray.PointAt(glm::length(world - ray.origin)), IsNear(world));
        dot.GetTransform().SetPosition(world);
        EXPECT_EQ(Screenshot().At(20, 170), kRed);
        // In perspective a unit at depth 7 covers 100 / 7, about 14 pixels, so the dot is some 4
        // pixels wide and 6 pixels to the side must be black.
        EXPECT_EQ(Screenshot().At(26, 170), kBlack);
    }
}

TEST_F(Cameras, DrawByLayerThenOrderThenFarToNear) {
    Renderer& near = Show(PrimitiveType::Cube, {0, 0, 3}, kRed);
    Renderer& far = Show(PrimitiveType::Quad, {0, 0, 5}, kGreen, 4);
    // The cube's front face is at 2.5, where a unit covers 50 / 2.5 = 20 pixels. The quad of size
    // 4 at distance 5 covers 40 by 40, less what the cube hides.
    EXPECT_EQ(Count(Screenshot(), kRed), 20 * 20);
    EXPECT_EQ(Count(Screenshot(), kGreen), 40 * 40 - 20 * 20);

    // A higher order draws the farther quad last, over the nearer cube; the layer set below
    // outranks that order again.
    far.sortingOrder = 1;
    EXPECT_EQ(Screenshot().At(50, 50), kGreen);
    near.SetSortingLayerName("Top");
    EXPECT_EQ(Screenshot().At(50, 50), kRed);
}

TEST_F(Cameras, LeaveOutWhatTheyCannotSee) {
    const std::pair<const char*, std::function<void(Renderer&)>> kWays[] = {
        {"disabled", [](Renderer& r) { r.SetEnabled(false); }},
        {"culled layer", [](Renderer& r) { r.Owner().SetLayer(5); }},
        {"turned away",
         [](Renderer& r) {
             // Shows the camera the back of the quad, which is not drawn.
             r.GetTransform().SetRotation(FromEuler({0, 180, 0}));
         }},
        {"behind",
         [](Renderer& r) {
             r.GetTransform().SetPosition({0, 0, -5});
         }},
        {"too far",
         [](Renderer& r) {
             r.GetTransform().SetPosition({0, 0, 7});
         }},
        {"bad indices",
         [](Renderer& r) {
             // Index 9 lies past the vertices of a quad, so the mesh has to be left out rather
             // than read beyond its end.
             r.Owner().GetComponent<MeshFilter>()->NewMesh().triangles = {0, 1, 9};
         }},
    };
    camera->cullingMask = ~LayerMask::Of("UI");
    camera->farClipPlane = 6;
    for (const auto& [name, hide] : kWays) {
        Renderer& quad = Show(PrimitiveType::Quad, {0, 0, 5}, kRed);
        // Mirroring reverses the winding of the triangles, which must not be mistaken for a back
        // side.
        quad.GetTransform().SetLocalScale({-1, 1, 1});
        EXPECT_EQ(Count(Screenshot(), kRed), 100) << "a mirrored quad still faces the camera";
        hide(quad);
        EXPECT_EQ(Count(Screenshot(), kRed), 0) << name;
        // Removes the quad so that the next way starts with an empty view and counts its own 100
        // pixels.
        DestroyImmediate(quad.Owner());
    }
}

TEST_F(Cameras, AFloorThatPassesTheCameraIsCutAndKeepsItsTextureInPerspective) {
    // Without smoothing, a sample close to the border of two quarters keeps the pure colour of
    // one.
    Resources::Find<Texture>("quarters")->SetSmooth(false);
    // The floor runs from z = -2 to z = 6, so part of it is behind the camera and has to be cut
    // before the division by depth.
    const Handle<SceneObject> floor =
        engine.Spawn(R"({"position": [0, -1, 2], "rotation": [90, 0, 0], "scale": [8, 8, 1],
        "components": [{"type": "MeshFilter", "primitive": "Quad"},
            {"type": "MeshRenderer", "material": {"type": "Material", "texture": {"asset": "quarters.png"}}}]})");

    // The middle of the floor is 2 ahead and 1 below: 25 pixels under the horizon.
    Bitmap picture = Screenshot();
    EXPECT_EQ(picture.At(45, 0), kRed);
    EXPECT_EQ(picture.At(55, 24), kGreen);
    EXPECT_EQ(picture.At(45, 25), kBlue);
    // The far edge at depth 6 appears at 50 - 50 / 6 = 41.7, so row 41 still shows floor and row
    // 42 does not.
    EXPECT_EQ(picture.At(55, 41), kWhite);
    EXPECT_EQ(picture.At(55, 42), kBlack);

    Material& material = floor->GetComponent<Renderer>()->OwnMaterial();
    // The texture repeats: just left of the middle, u is about 0.49, and 0.49 - 2.5 = -2.01 wraps
    // to 0.99, in the right half.
    material.main.offset = {-2.5f, 0};
    EXPECT_EQ(Screenshot().At(45, 0), kGreen);

    // At half the scale the red quarter covers the whole floor.
    material.main.offset = {};
    material.main.scale = {0.5f, 0.5f};
    picture = Screenshot();
    EXPECT_EQ(picture.At(55, 24), kRed);
    EXPECT_EQ(picture.At(45, 25), kRed);
}

TEST_F(Cameras, DrawInOrderOfDepthIntoTheirTargetsAndUnderTheOverlays) {
    const Handle<Camera> other = SceneObject::Create()->AddComponent<Camera>();
    other->backgroundColor = kBlue.ToColor();
    // An empty mask makes this camera draw its background and no objects.
    other->cullingMask = {};
    Renderer& quad = Show(PrimitiveType::Quad, {0, 0, 5}, kWhite);
    Display::Instance().Overlays.Add([](Painter& painter) { painter.DrawRect({0, 0, 1, 1}, kRed.ToColor()); });
    // At equal depth the other camera draws last and covers the quad; the overlay comes after both
    // and keeps its one pixel.
    EXPECT_EQ(Count(Screenshot(), kBlue), 100 * 100 - 1);

    other->depth = -1;
    // The other camera now draws first, and clearing depth alone keeps its blue behind the quad.
    camera->clearFlags = ClearFlags::Depth;
    EXPECT_EQ(Screenshot().At(50, 50), kWhite);
    EXPECT_EQ(Screenshot().At(1, 1), kBlue);

    other->targetTexture = Create<RenderTexture>(4, 4);
    quad.OwnMaterial().main.texture = other->targetTexture;
    // The other camera still draws first, so its blue is already in the texture when the quad
    // reads it; the screen around the quad no longer gets a background from it.
    EXPECT_EQ(Screenshot().At(50, 50), kBlue);
    EXPECT_EQ(Screenshot().At(1, 1), kBlack);
}

TEST_F(Cameras, ShowATextureAsItWasWhenTheyReadItThoughALaterCameraDrawsIntoIt) {
    const Handle<Camera> later = SceneObject::Create()->AddComponent<Camera>();
    later->depth = 1;
    later->cullingMask = {};
    later->backgroundColor = kGreen.ToColor();
    later->targetTexture = Create<RenderTexture>(4, 4);
    Show(PrimitiveType::Quad, {0, 0, 5}, kWhite).OwnMaterial().main.texture = later->targetTexture;

    EXPECT_EQ(Screenshot().At(50, 50), kBlack) << "the texture was still clear when the first camera drew";
    // The second picture shows what the later camera drew during the first.
    EXPECT_EQ(Screenshot().At(50, 50), kGreen);
    // The third picture has the same inputs as the second, so no pixel should be painted again.
    Screenshot();
    EXPECT_EQ(Display::Instance().PaintedPixels(), 0);
}

TEST_F(Cameras, MayBeDestroyedOrAskedAgainWhileTheyDraw) {
    const Handle<Camera> second = SceneObject::Create()->AddComponent<Camera>();
    Show(PrimitiveType::Quad, {0, 0, 5}, kRed);
    // The callback has no guard of its own: if the nested calls raised `Rendered` again, it would
    // recurse without end. It then destroys both cameras while the outer screenshot is still under
    // way, and that picture must survive.
    camera->Rendered.Add([&] {
        camera->Render();
        Screenshot();
        DestroyImmediate(second->Owner());
        DestroyImmediate(camera->Owner());
    });
    EXPECT_EQ(Screenshot().At(50, 50), kRed);
    EXPECT_TRUE(Camera::All().empty());
}

TEST_F(Cameras, DrawALineAsABandThatFacesThem) {
    const Handle<LineRenderer> line = engine
                                          .Spawn(R"({"components": [{"type": "LineRenderer", "startColor": "red",
        "endColor": "blue", "positions": [[-5, 0, 5], [5, 0, 5]]}]})")
                                          ->GetComponent<LineRenderer>();
    const Bitmap picture = Screenshot();
    // The band is 1 unit high, or 10 of the 100 rows, and spans the full width.
    EXPECT_EQ(Count(picture, kBlack), 100 * 90);
    // The centre of column 24 is 0.245 along the line: red is 0.755 * 255 = 193 and blue 0.245 *
    // 255 = 62.
    EXPECT_EQ(picture.At(24, 54), (Pixel{193, 0, 62, 255}));
    // The line has positions 0 and 1, so index 2 must fail with a message.
    EXPECT_NE(FailureOf([&] { line->SetPosition(2, {}); }), "");
}

TEST_F(Cameras, AnOwnMaterialAndAPropertyBlockChangeOneRendererOnly) {
    const Handle<Material> shared = Create<Material>();
    shared->color = kBlue.ToColor();
    std::vector<Renderer*> quads;
    for (const float x : {-2.f, 0.f, 2.f}) {
        quads.push_back(&Show(PrimitiveType::Quad, {x, 0, 5}, kWhite));
        quads.back()->SetSharedMaterial(shared);
    }
    // Asking for an own material copies the shared one, so the colour starts out blue and changing
    // it leaves the other quads alone.
    const Handle<Material> own = quads[0]->OwnMaterial();
    EXPECT_EQ(own->color, shared->color);
    own->color = kRed.ToColor();
    // The block overrides the colour for this renderer while its material stays the shared one.
    quads[1]->propertyBlock.SetColor("_Color", kGreen.ToColor());

    const Bitmap picture = Screenshot();
    EXPECT_THAT((std::array{picture.At(30, 50), picture.At(50, 50), picture.At(70, 50)}),
                testing::ElementsAre(kRed, kGreen, kBlue));

    // The game's shaders multiply by a main colour too.
    shared->color = kWhite.ToColor();
    shared->SetColor(Material::kMainColor, kGreen.ToColor());
    EXPECT_EQ(Screenshot().At(70, 50), kGreen);

    DestroyImmediate(quads[0]->Owner());
    engine.Step();
    // A handle does not keep the material alive: the own material goes with its renderer, while
    // the shared one stays for the other quads.
    EXPECT_FALSE(own);
    EXPECT_TRUE(shared);
}

TEST_F(Cameras, SeeEveryPrimitiveFromOutside) {
    // Looks straight down, so the sides that face the camera are the upper ones.
    camera->GetTransform().SetRotation(FromEuler({90, 0, 0}));
    for (const PrimitiveType shape : {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Plane}) {
        Renderer& renderer = Show(shape, {0, -5, 0}, kRed);
        std::vector<Vertex> seen;
        renderer.AddTriangles(*camera, seen);
        ASSERT_FALSE(seen.empty());
        // The triangles kept are those that face the camera. If a primitive were wound inside out,
        // they would come from its lower half, below the centre at -5.
        EXPECT_GE(seen[seen.size() / 2].position.y, -5) << base::NameOf(shape);
        EXPECT_THAT(renderer.WorldBounds().extents,
                    IsNear(shape == PrimitiveType::Plane ? Vector3(5, 0, 5) : Vector3(0.5f)));
    }
}

TEST(ParticleEffect, PlaysForItsDurationWithOrWithoutItsChildren) {
    TestEngine engine;
    const auto effects = engine
                             .Spawn(R"({"components": [{"type": "ParticleEffect", "loop": false, "duration": 1}],
        "children": [{"components": [{"type": "ParticleEffect"}]}]})")
                             ->GetComponentsInChildren<ParticleEffect>();
    effects[0]->Stop();
    // Stopping reached the child as well, and playing without children starts the parent alone.
    effects[0]->Play(false);
    EXPECT_TRUE(effects[1]->IsStopped());

    engine.Step(16);
    effects[0]->Pause();
    // Steps spent paused do not count towards the duration.
    engine.Step(64);
    effects[0]->Play();
    // 16 + 15 = 31 played steps leave the effect running, and the 32nd completes its duration of
    // 1.
    engine.Step(15);
    EXPECT_TRUE(effects[0]->IsPlaying());
    engine.Step();
    EXPECT_TRUE(effects[0]->IsStopped());
    // Playing without an argument started the child too, and the end of the parent does not stop
    // it.
    EXPECT_TRUE(effects[1]->IsPlaying());
}

}  // namespace
}  // namespace adit::engine
