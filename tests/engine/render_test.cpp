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

/// Red and green below, blue and white above.
Bitmap Quarters() {
    Bitmap bitmap(2, 2, kWhite);
    bitmap.Set(0, 0, kRed);
    bitmap.Set(1, 0, kGreen);
    bitmap.Set(0, 1, kBlue);
    return bitmap;
}

int Count(const Bitmap& bitmap, Pixel pixel) {
    return static_cast<int>(std::count(bitmap.Pixels().begin(), bitmap.Pixels().end(), pixel));
}

MATCHER_P(IsNear, expected, "") {
    *result_listener << arg.x << ", " << arg.y << ", " << arg.z;
    return glm::length(arg - expected) < 1e-3f;
}

TEST(Painter, TrianglesThatShareEdgesBlendEveryPixelOfTheClipOnce) {
    Bitmap bitmap(32, 32, kBlack);
    Painter painter(bitmap);
    painter.SetClip(Rect{2, 4, 20, 25});
    const auto rim = [](int i) {
        const float angle = static_cast<float>(i % 24) * kPi / 12;
        return Vertex{{16.5f + 90 * std::cos(angle), 16.5f + 90 * std::sin(angle), 0}, {}, {1, 1, 1, 0.5f}};
    };
    for (int i = 0; i < 24; ++i)
        painter.Draw(std::array{Vertex{{16.5f, 16.5f, 0}, {}, {1, 1, 1, 0.5f}}, rim(i), rim(i + 1)});

    EXPECT_EQ(Count(bitmap, {128, 128, 128, 255}), 20 * 25);
    EXPECT_EQ(Count(bitmap, kBlack), 32 * 32 - 20 * 25);
    EXPECT_NE(bitmap.At(2, 4), kBlack);
}

TEST(Painter, AFlatTranslucentFillBlendsEachPixelAsOnItsOwn) {
    // Every value below, and spans of every length from 1 to 40 with their ends anywhere.
    Bitmap noise(41, 256);
    for (size_t i = 0; i < noise.Pixels().size(); ++i)
        noise.Pixels()[i] = {uint8_t(i), uint8_t(i * 7 + 3), uint8_t(i * 31 >> 3), uint8_t(i / 41)};
    const auto over = [](Pixel below, Pixel colour) {
        const unsigned share = colour.a + colour.a / 128u;
        const auto lane = [&](uint8_t from, unsigned to) {
            return static_cast<uint8_t>((from * (256 - share) + to * share + 128) >> 8);
        };
        return Pixel{lane(below.r, colour.r), lane(below.g, colour.g), lane(below.b, colour.b), lane(below.a, 255)};
    };
    for (const Pixel colour : {Pixel{0, 0, 0, 128}, Pixel{255, 255, 255, 1}, Pixel{17, 200, 99, 254},
                               Pixel{255, 0, 128, 127}, Pixel{3, 250, 77, 64}}) {
        Bitmap painted = noise;
        Painter painter(painted);
        for (int y = 0; y < 256; ++y) {
            const float left = static_cast<float>(y % 7), right = left + static_cast<float>(1 + y % 40);
            painter.DrawRect({left, static_cast<float>(y), right - left, 1}, colour.ToColor());
        }
        int wrong = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 41; ++x) {
                const bool inside = x >= y % 7 && x < y % 7 + 1 + y % 40;
                const Pixel expected = inside ? over(noise.At(x, y), colour) : noise.At(x, y);
                wrong += painted.At(x, y) != expected;
            }
        EXPECT_EQ(wrong, 0) << "over " << int(colour.r) << ", " << int(colour.g) << ", " << int(colour.b) << ", "
                            << int(colour.a);
    }
}

TEST(Painter, ATextureAtItsOwnSizeIsTintedAndBlendedEachPixelAsOnItsOwn) {
    TestEngine engine;
    // Every alpha above every value below, and spans of every length from 1 to 40 with their ends anywhere.
    Bitmap below(41, 256), above(41, 256);
    for (size_t i = 0; i < below.Pixels().size(); ++i) {
        below.Pixels()[i] = {uint8_t(i), uint8_t(i * 7 + 3), uint8_t(i * 31 >> 3), uint8_t(i * 5)};
        above.Pixels()[i] = {uint8_t(i * 13), uint8_t(i * 3 + 1), uint8_t(i * 17 >> 2), uint8_t(i / 41 + i % 41)};
    }
    const auto times = [](uint8_t a, uint8_t b) {
        const unsigned scaled = a * b + 128;
        return static_cast<uint8_t>((scaled + (scaled >> 8)) >> 8);
    };
    const auto over = [](Pixel under, Pixel colour) {
        const unsigned share = colour.a + colour.a / 128u;
        const auto lane = [&](uint8_t from, unsigned to) {
            return static_cast<uint8_t>((from * (256 - share) + to * share + 128) >> 8);
        };
        return Pixel{lane(under.r, colour.r), lane(under.g, colour.g), lane(under.b, colour.b), lane(under.a, 255)};
    };
    const Handle<Texture> texture = Create<Texture>(above);
    for (const Pixel tint : {kWhite, Pixel{255, 128, 64, 191}}) {
        Bitmap painted = below;
        Painter painter(painted);
        for (int y = 0; y < 256; ++y) {
            const float left = static_cast<float>(y % 7), right = left + static_cast<float>(1 + y % 40);
            painter.SetClip(Rect{left, static_cast<float>(y), right - left, 1});
            painter.DrawRect({0, 0, 41, 256}, tint.ToColor(), {texture.Get()});
        }
        int wrong = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 41; ++x) {
                const Pixel texel = above.At(x, y);
                const Pixel tinted{times(texel.r, tint.r), times(texel.g, tint.g), times(texel.b, tint.b),
                                   times(texel.a, tint.a)};
                const bool inside = x >= y % 7 && x < y % 7 + 1 + y % 40;
                wrong += painted.At(x, y) != (inside ? over(below.At(x, y), tinted) : below.At(x, y));
            }
        EXPECT_EQ(wrong, 0) << "tinted " << int(tint.g);
    }
}

TEST(Painter, TexturesAreExactAtTheirOwnSizeAndBlendedWhenStretched) {
    TestEngine engine;
    Bitmap noise(37, 23);
    for (size_t i = 0; i < noise.Pixels().size(); ++i)
        noise.Pixels()[i] = {uint8_t(i * 97), uint8_t(i * 31), uint8_t(i), 255};
    Bitmap copy(37, 23);
    Painter(copy).DrawRect({0, 0, 37, 23}, Color::White(), {Create<Texture>(noise).Get()});
    EXPECT_TRUE(copy == noise);

    // Tinted and blended, whole or in strips narrower than what is read at once.
    Bitmap faint = noise;
    for (Pixel& pixel : faint.Pixels()) pixel.a = pixel.b;
    const Handle<Texture> seeThrough = Create<Texture>(std::move(faint));
    Bitmap whole(37, 23, kGreen), strips(37, 23, kGreen);
    Painter(whole).DrawRect({0, 0, 37, 23}, {1, 0.5f, 0.25f, 0.75f}, {seeThrough.Get()});
    Painter painter(strips);
    for (int x = 0; x < 37; x += 3) {
        painter.SetClip(Rect{static_cast<float>(x), 0, 3, 23});
        painter.DrawRect({0, 0, 37, 23}, {1, 0.5f, 0.25f, 0.75f}, {seeThrough.Get()});
    }
    EXPECT_TRUE(whole == strips);
    EXPECT_NE(whole.At(20, 10), kGreen);

    Bitmap stretched(5, 2);
    Painter(stretched).DrawRect({0, 0, 5, 2}, {1, 1, 0, 1}, {Create<Texture>(Quarters()).Get()});
    EXPECT_EQ(stretched.At(0, 0), kRed);
    EXPECT_EQ(stretched.At(2, 0), (Pixel{128, 128, 0, 255}));
    EXPECT_EQ(stretched.At(4, 1), (Pixel{255, 255, 0, 255}));
}

TEST(Painter, ARepeatedTextureAtItsOwnSizeIsExactInEveryPeriodBeforeItsStartAsAfterIt) {
    TestEngine engine;
    Bitmap noise(37, 23);
    for (size_t i = 0; i < noise.Pixels().size(); ++i)
        noise.Pixels()[i] = {uint8_t(i * 97), uint8_t(i * 31), uint8_t(i), 255};
    const Handle<Texture> texture = Create<Texture>(noise);
    Bitmap expected(100, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) expected.Set(x, y, noise.At(x % 37, y % 23));
    for (const float start : {0.f, -2.f, 3.f}) {
        Bitmap tiled(100, 50, kBlack);
        Painter(tiled).DrawRect({0, 0, 100, 50}, Color::White(), {texture.Get(), true},
                                {start, start, 100.f / 37, 50.f / 23});
        EXPECT_TRUE(tiled == expected) << "from " << start;
    }
}

TEST(Painter, QuickReadsOfATextureComeToWhatEachPixelFindsOnItsOwn) {
    TestEngine engine;
    std::mt19937 random(29);
    const auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    const auto whole = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::vector<Handle<Texture>> textures;
    for (const auto& [width, height] : {std::pair(1, 1), {2, 3}, {5, 7}, {37, 23}, {64, 1}, {300, 2}}) {
        Bitmap noise(width, height);
        for (Pixel& pixel : noise.Pixels())
            pixel = {uint8_t(random()), uint8_t(random()), uint8_t(random()), uint8_t(random())};
        textures.push_back(Create<Texture>(std::move(noise)));
    }
    int wrong = 0;
    for (int trial = 0; trial < 100000; ++trial) {
        Texture& texture = *textures[trial % textures.size()];
        texture.SetSmooth(trial / textures.size() % 2);
        const Brush brush{&texture, trial / textures.size() / 2 % 2 == 1};
        const int length = whole(1, 16);
        const Vector2 size(texture.Width(), texture.Height());
        // On texels' centres, a texel a pixel; along a row, enlarged or made smaller; or slanting across it.
        Vector2 first, last;
        switch (trial / textures.size() / 4 % 3) {
            case 0:
                first = (Vector2(whole(-3 * texture.Width(), 3 * texture.Width()),
                                 whole(-3 * texture.Height(), 3 * texture.Height())) +
                         0.5f) /
                        size;
                last = first + Vector2(static_cast<float>(length - 1) / size.x, 0);
                break;
            case 1:
                first = {uniform(-1.5f, 2.5f), uniform(-1.5f, 2.5f)};
                last = first + Vector2(uniform(-2, 2) * static_cast<float>(length) / size.x, 0);
                break;
            default:
                first = {uniform(-1.5f, 2.5f), uniform(-1.5f, 2.5f)};
                last = first + Vector2(uniform(-1, 1), uniform(-1, 1));
        }
        std::array<Pixel, 16> quick, alone;
        detail::ReadRun(brush, std::span(quick).first(length), first, last);
        detail::ReadRun(brush, std::span(alone).first(length), first, last, false);
        if (!std::equal(quick.begin(), quick.begin() + length, alone.begin()) && wrong++ == 0)
            ADD_FAILURE() << texture.Width() << "x" << texture.Height() << (texture.Smooth() ? " smooth" : " nearest")
                          << (brush.repeat ? " repeated" : "") << ", " << length << " pixels from " << first.x << ", "
                          << first.y << " to " << last.x << ", " << last.y;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(Painter, TheRunsOfASpanFallOnTheTextureWhereEachWouldOnItsOwn) {
    TestEngine engine;
    Bitmap noise(64, 48);
    for (size_t i = 0; i < noise.Pixels().size(); ++i)
        noise.Pixels()[i] = {uint8_t(i * 97), uint8_t(i * 31), uint8_t(i), uint8_t(i * 7)};
    const Handle<Texture> texture = Create<Texture>(std::move(noise));
    // The left edge is upright, so that strips a run wide, from it, make the same runs as the whole rows do; and the
    // bitmap is a corner of the triangle, so that its rows are alike. The coordinates are those of the bitmap's
    // corners.
    const auto triangle = [](Vector2 first, Vector2 second, Vector2 third) {
        return std::array{Vertex{{0, 0, 0}, first}, Vertex{{0, 180, 0}, first + (second - first) * 3.f},
                          Vertex{{600, 0, 0}, first + (third - first) * 3.f}};
    };
    const std::array<Vertex, 3> kTriangles[] = {
        triangle({0.1f, 0.2f}, {0.1f, 1.7f}, {2.4f, 0.2f}),
        triangle({-1.3f, 0.9f}, {0.3f, -2.7f}, {3.1f, 1.5f}),
        triangle({0.9f, 0.1f}, {0.8f, 0.6f}, {0.2f, 0.15f}),
        // Enlarged both ways, so that rows of pixels fall between the same rows of texels.
        triangle({0.1f, 0.2f}, {0.1f, 0.4f}, {0.5f, 0.2f}),
        triangle({-0.7f, 0.95f}, {-0.7f, 1.1f}, {-0.2f, 0.95f}),
        // And with rows that end sooner or later as they go up, one reading a single column.
        std::array{Vertex{{0, 0, 0}, {0.1f, 0.2f}}, Vertex{{0, 60, 0}, {0.1f, 0.4f}},
                   Vertex{{200, 0, 0}, {0.5f, 0.2f}}},
        std::array{Vertex{{0, 0, 0}, {0.3f, 0.2f}}, Vertex{{0, 60, 0}, {0.3f, 0.4f}},
                   Vertex{{200, 60, 0}, {0.3f, 0.4f}}},
    };
    for (const bool smooth : {true, false})
        for (const bool repeat : {true, false})
            for (const std::array<Vertex, 3>& vertices : kTriangles) {
                texture->SetSmooth(smooth);
                Bitmap whole(200, 60, kGreen), strips(200, 60, kGreen);
                Painter(whole).Draw(vertices, {texture.Get(), repeat});
                Painter painter(strips);
                for (int x = 0; x < 200; x += 16) {
                    painter.SetClip(Rect{static_cast<float>(x), 0, 16, 60});
                    painter.Draw(vertices, {texture.Get(), repeat});
                }
                EXPECT_TRUE(whole == strips) << (smooth ? "smooth" : "nearest") << (repeat ? ", repeated" : "")
                                             << ", from " << vertices[0].uv.x << ", " << vertices[0].uv.y;
                EXPECT_FALSE(whole == Bitmap(200, 60, kGreen));
            }
}

TEST(Painter, APictureForTheScreenHasEveryAlphaAtItsHighestWhateverItsCallsLeave) {
    TestEngine engine;
    Bitmap faint(7, 5);
    for (size_t i = 0; i < faint.Pixels().size(); ++i) faint.Pixels()[i] = {uint8_t(i * 37), 90, 200, uint8_t(i * 11)};
    const Handle<Texture> texture = Create<Texture>(std::move(faint));
    const Color kHalf{0.2f, 0.4f, 0.6f, 0.5f};
    const struct {
        std::optional<Color> clear;
        bool replace;
    } kCases[] = {{Color::Black(), false}, {Color::Black(), true}, {kHalf, false}, {std::nullopt, false}};
    for (const auto& [clear, replace] : kCases) {
        Recording recording;
        recording.Restart(40, 30);
        Painter painter(recording);
        if (clear) painter.Clear(*clear);
        painter.DrawRect({3, 2, 30, 20}, kHalf);
        painter.DrawRect({5, 4, 30, 20}, {1, 1, 1, 0.7f}, {texture.Get(), false, replace});
        Bitmap opaque(40, 30, {50, 60, 70, 80}), expected(40, 30, {50, 60, 70, 80});
        recording.PaintOnto(opaque, true);
        recording.PaintOnto(expected);
        for (Pixel& pixel : expected.Pixels()) pixel.a = 255;
        EXPECT_TRUE(opaque == expected) << (clear ? clear->a : -1) << (replace ? ", replacing" : "");
    }
}

TEST(Painter, ASmoothStretchMixesTheTexelsAroundEachPixelInProportion) {
    TestEngine engine;
    // Red rises evenly along the rows, and green from one row to the other.
    Bitmap ramp(32, 2);
    for (int x = 0; x < 32; ++x) {
        ramp.Set(x, 0, {static_cast<uint8_t>(4 * x), 100, 7, 255});
        ramp.Set(x, 1, {static_cast<uint8_t>(4 * x), 200, 7, 255});
    }
    Bitmap twice(64, 4, kBlack);
    Painter painter(twice);
    // Inside the edges, where every pixel has texels on both sides.
    painter.SetClip(Rect{1, 1, 62, 2});
    painter.DrawRect({0, 0, 64, 4}, Color::White(), {Create<Texture>(ramp).Get()});

    for (int x = 1; x < 63; ++x) {
        EXPECT_EQ(twice.At(x, 1), (Pixel{static_cast<uint8_t>(2 * x - 1), 125, 7, 255})) << x;
        EXPECT_EQ(twice.At(x, 2), (Pixel{static_cast<uint8_t>(2 * x - 1), 175, 7, 255})) << x;
    }
}

TEST(Painter, WildNumbersNeverReachOutsideTheBitmap) {
    TestEngine engine;
    const Handle<Texture> texture = Create<Texture>(Quarters());
    Bitmap bitmap(8, 8);
    Painter painter(bitmap);
    for (const float wild : {NAN, INFINITY, -INFINITY, 3e38f, -3e38f, 1e-38f}) {
        for (const bool repeat : {false, true}) {
            painter.SetClip(repeat ? Rect{wild, -wild, wild, wild} : Rect{0, 0, 8, 8});
            painter.DrawRect({wild, 0, 4, wild}, Color::White(), {texture.Get(), repeat});
            painter.SetClip({});
            painter.DrawRect({0, 0, 8, 8}, {wild, 1, 1, 1}, {texture.Get(), repeat}, {wild, 0, wild, wild});
            painter.Draw(std::array{Vertex{{0, 0, 0}}, Vertex{{0, 1, 2}}, Vertex{{1, 0, -2}}}, Matrix4(wild));
        }
    }
    painter.DrawRect({-1e30f, -1e30f, 2e30f, 2e30f}, {1, 0, 0, 1});
    EXPECT_EQ(Count(bitmap, kRed), 64);
}

TEST(Look, ACheckFindsAChangeInAnyByteOfAValueOfAnySizeAndAValueMoreOrLess) {
    // One value of each size from 1 to 20 bytes, each taken in whole, so that every way of comparing the last bytes of
    // a value is used.
    auto values = []<size_t... N>(std::index_sequence<N...>) {
        return std::tuple<std::array<uint8_t, N + 1>...>();
    }
    (std::make_index_sequence<20>());
    std::vector<std::span<uint8_t>> bytes;
    std::apply([&](auto&... value) { (bytes.emplace_back(value), ...); }, values);
    for (size_t i = 0; i < bytes.size(); ++i)
        for (size_t at = 0; at < bytes[i].size(); ++at) bytes[i][at] = static_cast<uint8_t>(i * 31 + at);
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
    EXPECT_FALSE(lookAt(fewer, bytes.size() - 1).Unchanged());
    LookCheck more(look);
    EXPECT_FALSE((lookAt(more, bytes.size()) << uint8_t{0}).Unchanged());
    for (const std::span<uint8_t> value : bytes)
        for (uint8_t& byte : value) {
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
    huge[17] = 1;
    TestEngine engine({.files = {{"resources/good.png", png},
                                 {"resources/cut.png", png.substr(0, 45)},
                                 {"resources/huge.png", huge},
                                 {"resources/text.png", "hello"}}});

    EXPECT_TRUE(Resources::Find<Texture>("good")->GetBitmap() == Quarters());
    for (const std::string name : {"cut", "huge", "text"}) {
        EXPECT_FALSE(Resources::Find<Texture>(name));
        EXPECT_THAT(engine.TakeErrors(), testing::ElementsAre(testing::HasSubstr(name + ".png")));
    }
}

/// A screen of 100 by 100, and a camera at the origin that sees a unit as 10 pixels at a distance of 5.
class Cameras : public testing::Test {
protected:
    Cameras() { camera->fieldOfView = 90; }

    static Renderer& Show(PrimitiveType shape, const Vector3& position, Pixel color, float size = 1) {
        const Handle<SceneObject> object = CreatePrimitive(shape);
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetLocalScale(Vector3(size));
        object->GetComponent<Renderer>()->OwnMaterial().color = color.ToColor();
        return *object->GetComponent<Renderer>();
    }

    TestEngine engine{{.files = {{"resources/quarters.png", Quarters().ToPng()}},
                       .settings = {{"screenWidth", "100"}, {"screenHeight", "100"}, {"sortingLayers", "Near, Top"}}}};
    Handle<Camera> camera = SceneObject::Create()->AddComponent<Camera>();
};

TEST_F(Cameras, ScreenPointsRaysAndThePictureAgree) {
    EXPECT_THAT(camera->WorldToScreenPoint({1, -2, 5}), IsNear(Vector3(60, 30, 5)));
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -5}).z, 0);

    Screen::Instance().Resize(100, 200);
    camera->GetTransform().SetPosition({3, 4, -5});
    camera->GetTransform().SetRotation(FromEuler({30, 40, 10}));
    Renderer& dot = Show(PrimitiveType::Sphere, {}, kRed, 0.3f);
    for (const bool orthographic : {false, true}) {
        camera->orthographic = orthographic;
        const Vector3 world = camera->ScreenToWorldPoint({20, 170, 7});
        EXPECT_THAT(camera->WorldToScreenPoint(world), IsNear(Vector3(20, 170, 7)));
        EXPECT_THAT(camera->WorldToScreenPoint(camera->ScreenPointToRay({20, 170}).PointAt(0)),
                    IsNear(Vector3(20, 170, 0.3f)));
        const Ray ray = camera->ScreenPointToRay({20, 170});
        EXPECT_THAT(ray.PointAt(glm::length(world - ray.origin)), IsNear(world));
        dot.GetTransform().SetPosition(world);
        EXPECT_EQ(Screenshot().At(20, 170), kRed);
        EXPECT_EQ(Screenshot().At(26, 170), kBlack);
    }
}

TEST_F(Cameras, DrawByLayerThenOrderThenFarToNear) {
    Renderer& near = Show(PrimitiveType::Cube, {0, 0, 3}, kRed);
    Renderer& far = Show(PrimitiveType::Quad, {0, 0, 5}, kGreen, 4);
    EXPECT_EQ(Count(Screenshot(), kRed), 20 * 20);
    EXPECT_EQ(Count(Screenshot(), kGreen), 40 * 40 - 20 * 20);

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
             r.Owner().GetComponent<MeshFilter>()->NewMesh().triangles = {0, 1, 9};
         }},
    };
    camera->cullingMask = ~LayerMask::Of("UI");
    camera->farClipPlane = 6;
    for (const auto& [name, hide] : kWays) {
        Renderer& quad = Show(PrimitiveType::Quad, {0, 0, 5}, kRed);
        quad.GetTransform().SetLocalScale({-1, 1, 1});
        EXPECT_EQ(Count(Screenshot(), kRed), 100) << "a mirrored quad still faces the camera";
        hide(quad);
        EXPECT_EQ(Count(Screenshot(), kRed), 0) << name;
        DestroyImmediate(quad.Owner());
    }
}

TEST_F(Cameras, AFloorThatPassesTheCameraIsCutAndKeepsItsTextureInPerspective) {
    Resources::Find<Texture>("quarters")->SetSmooth(false);
    const Handle<SceneObject> floor =
        engine.Spawn(R"({"position": [0, -1, 2], "rotation": [90, 0, 0], "scale": [8, 8, 1],
        "components": [{"type": "MeshFilter", "primitive": "Quad"},
            {"type": "MeshRenderer", "material": {"type": "Material", "texture": {"asset": "quarters.png"}}}]})");

    // The middle of the floor is 2 ahead and 1 below: 25 pixels under the horizon.
    Bitmap picture = Screenshot();
    EXPECT_EQ(picture.At(45, 0), kRed);
    EXPECT_EQ(picture.At(55, 24), kGreen);
    EXPECT_EQ(picture.At(45, 25), kBlue);
    EXPECT_EQ(picture.At(55, 41), kWhite);
    EXPECT_EQ(picture.At(55, 42), kBlack);

    Material& material = floor->GetComponent<Renderer>()->OwnMaterial();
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
    other->cullingMask = {};
    Renderer& quad = Show(PrimitiveType::Quad, {0, 0, 5}, kWhite);
    Display::Instance().Overlays.Add([](Painter& painter) { painter.DrawRect({0, 0, 1, 1}, kRed.ToColor()); });
    EXPECT_EQ(Count(Screenshot(), kBlue), 100 * 100 - 1);

    other->depth = -1;
    camera->clearFlags = ClearFlags::Depth;
    EXPECT_EQ(Screenshot().At(50, 50), kWhite);
    EXPECT_EQ(Screenshot().At(1, 1), kBlue);

    other->targetTexture = Create<RenderTexture>(4, 4);
    quad.OwnMaterial().main.texture = other->targetTexture;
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
    EXPECT_EQ(Screenshot().At(50, 50), kGreen);
    Screenshot();
    EXPECT_EQ(Display::Instance().PaintedPixels(), 0);
}

TEST_F(Cameras, MayBeDestroyedOrAskedAgainWhileTheyDraw) {
    const Handle<Camera> second = SceneObject::Create()->AddComponent<Camera>();
    Show(PrimitiveType::Quad, {0, 0, 5}, kRed);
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
    EXPECT_EQ(Count(picture, kBlack), 100 * 90);
    EXPECT_EQ(picture.At(24, 54), (Pixel{193, 0, 62, 255}));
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
    const Handle<Material> own = quads[0]->OwnMaterial();
    EXPECT_EQ(own->color, shared->color);
    own->color = kRed.ToColor();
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
    EXPECT_FALSE(own);
    EXPECT_TRUE(shared);
}

TEST_F(Cameras, SeeEveryPrimitiveFromOutside) {
    camera->GetTransform().SetRotation(FromEuler({90, 0, 0}));
    for (const PrimitiveType shape : {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Plane}) {
        Renderer& renderer = Show(shape, {0, -5, 0}, kRed);
        std::vector<Vertex> seen;
        renderer.AddTriangles(*camera, seen);
        ASSERT_FALSE(seen.empty());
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
    effects[0]->Play(false);
    EXPECT_TRUE(effects[1]->IsStopped());

    engine.Step(16);
    effects[0]->Pause();
    engine.Step(64);
    effects[0]->Play();
    engine.Step(15);
    EXPECT_TRUE(effects[0]->IsPlaying());
    engine.Step();
    EXPECT_TRUE(effects[0]->IsStopped());
    EXPECT_TRUE(effects[1]->IsPlaying());
}

}  // namespace
}  // namespace adit::engine
