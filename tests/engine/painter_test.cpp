/*
 * Checks the software painter pixel by pixel, often by reaching one picture in two ways and asking
 * for equality: painted against arithmetic written out in the test, whole against strips, a quad
 * against its two triangles, a recording against direct painting, each register width against the
 * scalar one. Pictures and scenes come from formulas or fixed seeds, so a failure can be repeated.
 * A test that creates textures keeps a TestEngine alive around them. Quads and PaintQuads build
 * the random scenes for QuadScenes and give every route the same calls.
 */
#include "engine/render/painter.h"

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include <gmock/gmock.h>

#include "engine/render/painter_routines.h"
#include "support/pictures.h"
#include "support/test_engine.h"

namespace adit::engine {
namespace {

using namespace test;

/// The painter's tests run once for each width of registers that ADIT_PAINTER_WIDTH names, and are skipped on a
/// processor that lacks it.
class Painting : public testing::Test {
protected:
    // GTEST_SKIP keeps the test body from running but returns only from this function, so a
    // derived SetUp that calls it still carries on with its own work.
    void SetUp() override {
        try {
            ChosenPainterWidth();
        } catch (const std::exception& lacking) {
            GTEST_SKIP() << lacking.what();
        }
    }
};

TEST_F(Painting, TrianglesThatShareEdgesBlendEveryPixelOfTheClipOnce) {
    Bitmap bitmap(32, 32, kBlack);
    Painter painter(bitmap);
    painter.SetClip(Rect{2, 4, 20, 25});
    // Rim of a fan of 24 triangles whose radius of 90 reaches well past the corners of the bitmap.
    // The index is taken modulo 24 so that the last triangle ends on exactly the vertex the first
    // began with; the cosine of a full turn could differ in its last bit, and the edge would no
    // longer be shared.
    const auto rim = [](int i) {
        const float angle = static_cast<float>(i % 24) * kPi / 12;
        return Vertex{{16.5f + 90 * std::cos(angle), 16.5f + 90 * std::sin(angle), 0}, {}, {1, 1, 1, 0.5f}};
    };
    for (int i = 0; i < 24; ++i)
        painter.Draw(std::array{Vertex{{16.5f, 16.5f, 0}, {}, {1, 1, 1, 0.5f}}, rim(i), rim(i + 1)});

    // White at half alpha over black gives 128 when blended once: (255 * 129 + 128) >> 8. A pixel
    // painted by two neighbours would come to 192 and a missed one would stay black, so the two
    // counts catch overlaps as well as gaps.
    EXPECT_EQ(Count(bitmap, {128, 128, 128, 255}), 20 * 25);
    EXPECT_EQ(Count(bitmap, kBlack), 32 * 32 - 20 * 25);
    // The counts alone would not tell where the painted block lies.
    EXPECT_NE(bitmap.At(2, 4), kBlack);
}

TEST_F(Painting, AFlatTranslucentFillBlendsEachPixelAsOnItsOwn) {
    // Every value below, and spans of every length from 1 to 40 with their ends anywhere.
    Bitmap noise(41, 256);
    // With 41 pixels to a row, i / 41 is the row number, so the alpha beneath takes all 256
    // values, one to a row.
    for (size_t i = 0; i < noise.Pixels().size(); ++i)
        noise.Pixels()[i] = {uint8_t(i), uint8_t(i * 7 + 3), uint8_t(i * 31 >> 3), uint8_t(i / 41)};
    const auto over = [](Pixel below, Pixel colour) {
        // Stretches the alpha from 0..255 to 0..256, so that a shift by 8 can do the division: 127
        // stays 127, 128 becomes 129, and 255 becomes 256, which leaves nothing of the pixel
        // below. The 128 added in each lane rounds to nearest.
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
            // Starts from 0 to 6 and lengths from 1 to 40. Some spans run off the right edge, such
            // as row 39, which goes from 4 to 44 in a bitmap 41 wide.
            const float left = static_cast<float>(y % 7), right = left + static_cast<float>(1 + y % 40);
            painter.DrawRect({left, static_cast<float>(y), right - left, 1}, colour.ToColor());
        }
        int wrong = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 41; ++x) {
                // With whole bounds the left column belongs to the span and the right one does
                // not.
                const bool inside = x >= y % 7 && x < y % 7 + 1 + y % 40;
                const Pixel expected = inside ? over(noise.At(x, y), colour) : noise.At(x, y);
                wrong += painted.At(x, y) != expected;
            }
        EXPECT_EQ(wrong, 0) << "over " << int(colour.r) << ", " << int(colour.g) << ", " << int(colour.b) << ", "
                            << int(colour.a);
    }
}

TEST_F(Painting, ATextureAtItsOwnSizeIsTintedAndBlendedEachPixelAsOnItsOwn) {
    TestEngine engine;
    // Every alpha above every value below, and spans of every length from 1 to 40 with their ends anywhere.
    Bitmap below(41, 256), above(41, 256);
    for (size_t i = 0; i < below.Pixels().size(); ++i) {
        below.Pixels()[i] = {uint8_t(i), uint8_t(i * 7 + 3), uint8_t(i * 31 >> 3), uint8_t(i * 5)};
        // The alpha of the texture is its column plus its row, so every column runs through all
        // 256 values.
        above.Pixels()[i] = {uint8_t(i * 13), uint8_t(i * 3 + 1), uint8_t(i * 17 >> 2), uint8_t(i / 41 + i % 41)};
    }
    // The product divided by 255 and rounded, without a division. For 255 and 128: 32640 + 128 =
    // 32768, its high part 128 added makes 32896, and the shift gives 128. A factor of 255
    // therefore changes nothing, which the white tint relies on.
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
            // The clip cuts out the span while the rectangle keeps the size of the whole texture,
            // so each texel stays under its own pixel.
            painter.SetClip(Rect{left, static_cast<float>(y), right - left, 1});
            painter.DrawRect({0, 0, 41, 256}, tint.ToColor(), {texture.Get()});
        }
        int wrong = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 41; ++x) {
                const Pixel texel = above.At(x, y);
                // The tint multiplies first, alpha included, and the blend then goes by the tinted
                // alpha.
                const Pixel tinted{times(texel.r, tint.r), times(texel.g, tint.g), times(texel.b, tint.b),
                                   times(texel.a, tint.a)};
                const bool inside = x >= y % 7 && x < y % 7 + 1 + y % 40;
                wrong += painted.At(x, y) != (inside ? over(below.At(x, y), tinted) : below.At(x, y));
            }
        EXPECT_EQ(wrong, 0) << "tinted " << int(tint.g);
    }
}

TEST_F(Painting, TexturesAreExactAtTheirOwnSizeAndBlendedWhenStretched) {
    TestEngine engine;
    Bitmap noise(37, 23);
    for (size_t i = 0; i < noise.Pixels().size(); ++i)
        noise.Pixels()[i] = {uint8_t(i * 97), uint8_t(i * 31), uint8_t(i), 255};
    Bitmap copy(37, 23);
    // At one texel to a pixel every sample falls on a texel's centre, where smoothing may not mix
    // in a neighbour.
    Painter(copy).DrawRect({0, 0, 37, 23}, Color::White(), {Create<Texture>(noise).Get()});
    EXPECT_TRUE(copy == noise);

    // Tinted and blended, whole or in strips narrower than what is read at once.
    Bitmap faint = noise;
    // Blue is the low byte of the index, so the alphas run through all their values along the
    // rows.
    for (Pixel& pixel : faint.Pixels()) pixel.a = pixel.b;
    const Handle<Texture> seeThrough = Create<Texture>(std::move(faint));
    Bitmap whole(37, 23, kGreen), strips(37, 23, kGreen);
    Painter(whole).DrawRect({0, 0, 37, 23}, {1, 0.5f, 0.25f, 0.75f}, {seeThrough.Get()});
    Painter painter(strips);
    // The rectangle is the same for each strip and only the clip moves, so a difference can only
    // come from where reading starts and ends.
    for (int x = 0; x < 37; x += 3) {
        painter.SetClip(Rect{static_cast<float>(x), 0, 3, 23});
        painter.DrawRect({0, 0, 37, 23}, {1, 0.5f, 0.25f, 0.75f}, {seeThrough.Get()});
    }
    EXPECT_TRUE(whole == strips);
    // Two untouched bitmaps would be equal as well. The texel here has index 10 * 37 + 20 = 390
    // and so an alpha of 134 before the tint, enough to show.
    EXPECT_NE(whole.At(20, 10), kGreen);

    Bitmap stretched(5, 2);
    Painter(stretched).DrawRect({0, 0, 5, 2}, {1, 1, 0, 1}, {Create<Texture>(Quarters()).Get()});
    EXPECT_EQ(stretched.At(0, 0), kRed);
    // The centre of column 2 lies at 2.5 / 5 = 0.5, half way across the texture, where two colours
    // mix evenly. The tint takes blue out of the result everywhere.
    EXPECT_EQ(stretched.At(2, 0), (Pixel{128, 128, 0, 255}));
    EXPECT_EQ(stretched.At(4, 1), (Pixel{255, 255, 0, 255}));
}

TEST_F(Painting, ARepeatedTextureAtItsOwnSizeIsExactInEveryPeriodBeforeItsStartAsAfterIt) {
    TestEngine engine;
    Bitmap noise(37, 23);
    for (size_t i = 0; i < noise.Pixels().size(); ++i)
        noise.Pixels()[i] = {uint8_t(i * 97), uint8_t(i * 31), uint8_t(i), 255};
    const Handle<Texture> texture = Create<Texture>(noise);
    Bitmap expected(100, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) expected.Set(x, y, noise.At(x % 37, y % 23));
    // Shifting the start by whole periods, two back or three on, may not change the picture.
    // Coordinates below zero must therefore wrap upwards: the texel before column 0 is column 36.
    // An extent of 100 / 37 periods over 100 pixels keeps one texel to a pixel.
    for (const float start : {0.f, -2.f, 3.f}) {
        Bitmap tiled(100, 50, kBlack);
        Painter(tiled).DrawRect({0, 0, 100, 50}, Color::White(), {texture.Get(), true},
                                {start, start, 100.f / 37, 50.f / 23});
        EXPECT_TRUE(tiled == expected) << "from " << start;
    }
}

TEST_F(Painting, QuickReadsOfATextureComeToWhatEachPixelFindsOnItsOwn) {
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
        // The trial number is taken apart so that all 72 combinations of 6 textures, smoothing,
        // repeating and 3 kinds of path come in turn. Trial 31 takes texture 1, and 31 / 6 = 5
        // gives smooth (5 % 2 = 1), not repeated (5 / 2 % 2 = 0) and along a row (5 / 4 % 3 = 1).
        Texture& texture = *textures[trial % textures.size()];
        texture.SetSmooth(trial / textures.size() % 2);
        const Brush brush{&texture, trial / textures.size() / 2 % 2 == 1};
        const int length = whole(1, 16);
        const Vector2 size(texture.Width(), texture.Height());
        // On texels' centres, a texel a pixel; along a row, enlarged or made smaller; or slanting across it.
        Vector2 first, last;
        switch (trial / textures.size() / 4 % 3) {
            case 0:
                // A whole texel number plus a half, divided by the size, is that texel's centre.
                // Up to three texture sizes either way are tried, so clamping and wrapping are
                // both put to use.
                first = (Vector2(whole(-3 * texture.Width(), 3 * texture.Width()),
                                 whole(-3 * texture.Height(), 3 * texture.Height())) +
                         0.5f) /
                        size;
                // The end is the coordinate of the last pixel and not of the one after it, hence
                // length - 1: four pixels on a texture 5 wide end 3/5 further on.
                last = first + Vector2(static_cast<float>(length - 1) / size.x, 0);
                break;
            case 1:
                first = {uniform(-1.5f, 2.5f), uniform(-1.5f, 2.5f)};
                // Up to about two texels a pixel, and backwards when the number drawn is negative.
                last = first + Vector2(uniform(-2, 2) * static_cast<float>(length) / size.x, 0);
                break;
            default:
                first = {uniform(-1.5f, 2.5f), uniform(-1.5f, 2.5f)};
                last = first + Vector2(uniform(-1, 1), uniform(-1, 1));
        }
        // Only the first length pixels of each array are handed to ReadRun, so the comparison
        // stops there too.
        std::array<Pixel, 16> quick, alone;
        detail::ReadRun(brush, std::span(quick).first(length), first, last);
        // The final false turns the shortcuts off, which makes this the reference for the run
        // before it.
        detail::ReadRun(brush, std::span(alone).first(length), first, last, false);
        // The first run that differs is written out in full; the others are only counted, since
        // there may be thousands.
        if (!std::equal(quick.begin(), quick.begin() + length, alone.begin()) && wrong++ == 0)
            ADD_FAILURE() << texture.Width() << "x" << texture.Height() << (texture.Smooth() ? " smooth" : " nearest")
                          << (brush.repeat ? " repeated" : "") << ", " << length << " pixels from " << first.x << ", "
                          << first.y << " to " << last.x << ", " << last.y;
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(Painting, TheRunsOfASpanFallOnTheTextureWhereEachWouldOnItsOwn) {
    TestEngine engine;
    Bitmap noise(64, 48);
    for (size_t i = 0; i < noise.Pixels().size(); ++i)
        noise.Pixels()[i] = {uint8_t(i * 97), uint8_t(i * 31), uint8_t(i), uint8_t(i * 7)};
    const Handle<Texture> texture = Create<Texture>(std::move(noise));
    // The left edge is upright, so that strips a run wide, from it, make the same runs as the whole rows do; and the
    // bitmap is a corner of the triangle, so that its rows are alike. The coordinates are those of the bitmap's
    // corners.
    const auto triangle = [](Vector2 first, Vector2 second, Vector2 third) {
        // The outer vertices lie at three times the bitmap's size and the coordinates are carried
        // on to there. A coordinate going from 0.1 to 2.4 across 200 columns becomes 0.1 + 3 * 2.3
        // = 7 at column 600. The bitmap's far corner (200, 60) is at 200/600 + 60/180 = 2/3, below
        // 1 and so inside the triangle.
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
                // Strips of another width would begin in the middle of a run, and rounding along
                // the run could then differ. The last strip starts at 192 and is cut off by the
                // bitmap's edge at 200.
                for (int x = 0; x < 200; x += 16) {
                    painter.SetClip(Rect{static_cast<float>(x), 0, 16, 60});
                    painter.Draw(vertices, {texture.Get(), repeat});
                }
                EXPECT_TRUE(whole == strips) << (smooth ? "smooth" : "nearest") << (repeat ? ", repeated" : "")
                                             << ", from " << vertices[0].uv.x << ", " << vertices[0].uv.y;
                // Rules out that the two agree because nothing was painted.
                EXPECT_FALSE(whole == Bitmap(200, 60, kGreen));
            }
}

TEST_F(Painting, APictureForTheScreenHasEveryAlphaAtItsHighestWhateverItsCallsLeave) {
    TestEngine engine;
    Bitmap faint(7, 5);
    for (size_t i = 0; i < faint.Pixels().size(); ++i) faint.Pixels()[i] = {uint8_t(i * 37), 90, 200, uint8_t(i * 11)};
    const Handle<Texture> texture = Create<Texture>(std::move(faint));
    const Color kHalf{0.2f, 0.4f, 0.6f, 0.5f};
    // An opaque start; the same with a texture that replaces and so brings its own low alphas; a
    // translucent clear; and no clear at all, where the bitmap's own alpha of 80 lies under the
    // blends.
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
        // Only the alphas are raised afterwards, so the comparison also demands that painting for
        // the screen leaves the colours as they are in plain painting.
        for (Pixel& pixel : expected.Pixels()) pixel.a = 255;
        EXPECT_TRUE(opaque == expected) << (clear ? clear->a : -1) << (replace ? ", replacing" : "");
    }
}

TEST_F(Painting, ASmoothStretchMixesTheTexelsAroundEachPixelInProportion) {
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

    // Pixel x has its centre at (x + 0.5) / 2 texels, which is x / 2 - 0.25 counted from the first
    // texel's centre. Red rises by 4 a texel, hence 2x - 1. In the same way row 1 lies a quarter
    // of the way from green 100 to 200, and row 2 three quarters.
    for (int x = 1; x < 63; ++x) {
        EXPECT_EQ(twice.At(x, 1), (Pixel{static_cast<uint8_t>(2 * x - 1), 125, 7, 255})) << x;
        EXPECT_EQ(twice.At(x, 2), (Pixel{static_cast<uint8_t>(2 * x - 1), 175, 7, 255})) << x;
    }
}

TEST_F(Painting, WildNumbersNeverReachOutsideTheBitmap) {
    TestEngine engine;
    const Handle<Texture> texture = Create<Texture>(Quarters());
    Bitmap bitmap(8, 8);
    Painter painter(bitmap);
    // Not a number, the infinities, values near the largest float, whose sums overflow, and one
    // too small for a normal float.
    for (const float wild : {NAN, INFINITY, -INFINITY, 3e38f, -3e38f, 1e-38f}) {
        for (const bool repeat : {false, true}) {
            // In the second round the clip is wild as well. In the first it is the whole bitmap,
            // so that the wild rectangle is not already cut away by it.
            painter.SetClip(repeat ? Rect{wild, -wild, wild, wild} : Rect{0, 0, 8, 8});
            painter.DrawRect({wild, 0, 4, wild}, Color::White(), {texture.Get(), repeat});
            // Without the clip the calls that follow are free to reach any pixel.
            painter.SetClip({});
            painter.DrawRect({0, 0, 8, 8}, {wild, 1, 1, 1}, {texture.Get(), repeat}, {wild, 0, wild, wild});
            // The matrix has the wild number on its diagonal, and two corners lie at depths of 2
            // and -2.
            painter.Draw(std::array{Vertex{{0, 0, 0}}, Vertex{{0, 1, 2}}, Vertex{{1, 0, -2}}}, Matrix4(wild));
        }
    }
    // Finite, but far beyond the range of an int. The opaque red must still fill all 64 pixels,
    // which also shows that the wild clip and calls have left no trace in the painter.
    painter.DrawRect({-1e30f, -1e30f, 2e30f, 2e30f}, {1, 0, 0, 1});
    EXPECT_EQ(Count(bitmap, kRed), 64);
}

/// Noise of every alpha, for a texture of that size.
Bitmap Noise(int width, int height, uint32_t seed) {
    // Equal arguments give an equal picture, so tests simply call this again for a fresh copy of a
    // background. The cast takes over 32 random bits as they are and compiles only while Pixel is
    // four bytes large.
    std::mt19937 random(seed);
    Bitmap noise(width, height);
    for (Pixel& pixel : noise.Pixels()) pixel = std::bit_cast<Pixel>(static_cast<uint32_t>(random()));
    return noise;
}

/// What a UI draws, in triangles: quads at whole and at fractional places, at their textures' size and scaled, smooth
/// and not, repeated, tinted, translucent and replacing, some clipped; and now and then a triangle that is no quad's.
/// Each quad is two triangles, as a rectangle is drawn or as a box is.
std::vector<std::array<Vertex, 6>> Quads(std::span<const Texture* const> textures, uint32_t seed) {
    // The standard distributions may give other numbers with another library, so the scenes are
    // compared only with each other within a run, not with stored pictures.
    std::mt19937 random(seed);
    const auto whole = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const auto real = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    std::vector<std::array<Vertex, 6>> quads;
    for (int i = 0; i < 400; ++i) {
        const Texture* texture = textures[whole(0, static_cast<int>(textures.size()) - 1)];
        // One quad in four starts at a fraction of a pixel. Widths and heights are whole, so the
        // other quads have all their corners on whole pixels.
        const bool fractional = whole(0, 3) == 0;
        const float width = static_cast<float>(whole(1, 70)), height = static_cast<float>(whole(1, 40));
        // Quads may start up to 20 pixels before the bitmap and, being up to 70 wide, end beyond
        // the 160 columns the scenes have.
        const Vector2 min(static_cast<float>(whole(-20, 130)) + (fractional ? real(0, 1) : 0),
                          static_cast<float>(whole(-20, 90)) + (fractional ? real(0, 1) : 0));
        const Vector2 max = min + Vector2(width, height);
        // At the texture's own size from a texel, or stretched or shrunk.
        const Vector2 size = texture ? Vector2(texture->Width(), texture->Height()) : Vector2(1);
        // Counted in texels, from 5 before the texture's start to 40 after it, which is past the
        // end of the small ones. With no texture the size is 1.
        const Vector2 uvMin = Vector2(whole(-5, 40), whole(-5, 30)) / size;
        const Vector2 uvMax =
            whole(0, 1) ? uvMin + Vector2(width, height) / size : uvMin + Vector2(real(-1, 2), real(-1, 2));
        const std::array<Color, 4> kColours{Color::White(), Color{1, 1, 1, 0.6f}, Color{0.9f, 0.8f, 0.2f, 1},
                                            Color{0.3f, 0.7f, 0.5f, 0.4f}};
        const Color colour = kColours[whole(0, 3)];
        // Takes a corner as fractions of the quad, so that position and texture coordinate move
        // together.
        const auto at = [&](float x, float y) {
            return Vertex{{glm::mix(min, max, Vector2(x, y)), 0}, glm::mix(uvMin, uvMax, Vector2(x, y)), colour};
        };
        // In one case out of ten the first triangle gets two loose corners and no longer shares
        // the diagonal with the second, so the six vertices must not be taken for a rectangle. The
        // other two orders both split the quad from (0, 0) to (1, 1), with the vertices listed
        // differently.
        if (whole(0, 9) == 0)
            quads.push_back({at(0, 0), at(real(0, 1), 1), at(1, real(0, 1)), at(0, 0), at(1, 1), at(1, 0)});
        else if (whole(0, 1))
            quads.push_back({at(0, 0), at(0, 1), at(1, 1), at(0, 0), at(1, 1), at(1, 0)});
        else
            quads.push_back({at(1, 1), at(0, 0), at(0, 1), at(1, 0), at(0, 0), at(1, 1)});
    }
    return quads;
}

/// Paints the quads of that seed, each with a brush and clip of its own.
template <class Draw>
void PaintQuads(Painter& painter, std::span<const Texture* const> textures, uint32_t seed, const Draw& draw) {
    // Another seed than that of Quads, so that brushes and shapes do not follow the same sequence.
    // Exactly one number is drawn for each quad, whatever draw does, so both ways of drawing get
    // the same brushes and clips.
    std::mt19937 random(seed + 1);
    for (const std::array<Vertex, 6>& quad : Quads(textures, seed)) {
        const uint32_t choice = random();
        const auto* texture = textures[choice % textures.size()];
        // Different bits of the one number make the choices: about one brush in three repeats and
        // one in nine replaces. One quad in four is clipped, with the clip starting at column 0 to
        // 63 and row 0 to 31 and ending half way through a column.
        const Brush brush{texture, (choice >> 4) % 3 == 0, (choice >> 6) % 9 == 0};
        if ((choice >> 10) % 4 == 0)
            painter.SetClip(
                Rect{static_cast<float>(choice >> 12 & 63), static_cast<float>(choice >> 18 & 31), 60.5f, 40});
        else
            painter.SetClip({});
        draw(painter, quad, brush);
    }
}

// Two separate calls, the second painting over the finished first; the tests take this as the
// reference.
const auto kAsTwoTriangles = [](Painter& painter, const std::array<Vertex, 6>& quad, const Brush& brush) {
    painter.Draw(std::span(quad).first(3), brush);
    painter.Draw(std::span(quad).last(3), brush);
};

// All six vertices in one call, which leaves the painter free to treat them as a rectangle.
const auto kAsOneQuad = [](Painter& painter, const std::array<Vertex, 6>& quad, const Brush& brush) {
    painter.Draw(quad, brush);
};

// Holds eight textures, four sizes each smooth and not, and a null for brushes without one. The
// raw pointers are what brushes take, and the handles beside them are for setting the textures up.
// The engine is declared first, so it is there before any texture and goes after the lists.
class QuadScenes : public Painting {
protected:
    void SetUp() override {
        Painting::SetUp();
        for (const bool smooth : {true, false})
            for (const auto& [width, height] : {std::pair(37, 23), {64, 64}, {5, 7}, {300, 2}}) {
                // The seed depends on size and smoothing, so no two textures are given the same
                // one.
                m_Owned.push_back(Create<Texture>(Noise(width, height, width * 7 + smooth)));
                m_Owned.back()->SetSmooth(smooth);
                m_Textures.push_back(m_Owned.back().Get());
            }
        m_Textures.push_back(nullptr);
    }

    /// A scene drawn triangle by triangle, straight onto the bitmap.
    Bitmap ByTriangles(uint32_t seed) const {
        // Has to be the same noise that the compared bitmaps start from, because translucent quads
        // let it show through.
        Bitmap bitmap = Noise(160, 120, 3);
        Painter painter(bitmap);
        PaintQuads(painter, m_Textures, seed, kAsTwoTriangles);
        return bitmap;
    }

    Recording Recorded(uint32_t seed) const {
        // Keeps the calls without any background. As the scene has no Clear, PaintOnto blends over
        // what the given bitmap already holds.
        Recording recording;
        recording.Restart(160, 120);
        Painter painter(recording);
        PaintQuads(painter, m_Textures, seed, kAsTwoTriangles);
        return recording;
    }

    TestEngine m_Engine;
    std::vector<Handle<Texture>> m_Owned;
    std::vector<const Texture*> m_Textures;
};

TEST_F(QuadScenes, AQuadPaintsTheSamePixelsAsItsTwoTrianglesOneAfterTheOther) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        // Three routes to one scene: triangle by triangle, as whole quads, and from a recording.
        // All must agree in every pixel, overlaps and replaced pixels included.
        const Bitmap expected = ByTriangles(seed);
        Bitmap quads = Noise(160, 120, 3), recorded = Noise(160, 120, 3);
        Painter painter(quads);
        PaintQuads(painter, m_Textures, seed, kAsOneQuad);
        Recorded(seed).PaintOnto(recorded);
        EXPECT_TRUE(quads == expected) << "seed " << seed;
        EXPECT_TRUE(recorded == expected) << "seed " << seed;
    }
}

TEST_F(QuadScenes, ARegionIsPaintedAsInTheWholePictureAndNothingOutsideIt) {
    std::mt19937 random(17);
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        const Recording recording = Recorded(seed);
        const Bitmap before = Noise(160, 120, 3), whole = ByTriangles(seed);
        for (int trial = 0; trial < 12; ++trial) {
            const auto at = [&](int high) { return std::uniform_int_distribution<int>(0, high)(random); };
            const int left = at(159), from = at(119);
            // Right and upper bounds are exclusive and at least one more than the lower ones, so
            // the region is never empty and never leaves the bitmap: a left of 150 gives a right
            // of 151 to 160.
            const PixelRegion region{left, left + 1 + at(159 - left), from, from + 1 + at(119 - from)};
            Bitmap painted = before;
            recording.PaintOnto(painted, false, region);
            int wrong = 0;
            for (int y = 0; y < 120; ++y)
                for (int x = 0; x < 160; ++x) {
                    // Inside, the pixels must be those of the whole picture; outside, the noise
                    // must be untouched.
                    const bool inside = x >= region.left && x < region.right && y >= region.from && y < region.to;
                    wrong += painted.At(x, y) != (inside ? whole : before).At(x, y);
                }
            EXPECT_EQ(wrong, 0) << "seed " << seed << ", columns " << region.left << " to " << region.right << ", rows "
                                << region.from << " to " << region.to;
        }
    }
}

TEST_F(QuadScenes, EveryWidthPaintsWhatTheScalarReferencePaints) {
    const Recording recording = Recorded(9);
    // And rows long enough to be filled otherwise than in registers.
    Recording rows;
    rows.Restart(700, 30);
    Painter painter(rows);
    painter.Clear({0.2f, 0.3f, 0.4f, 1});
    painter.DrawRect({3, 2, 690.5f, 20}, {0.9f, 0.1f, 0.5f, 1});
    painter.DrawRect({1, 5, 600, 10}, {0.9f, 0.1f, 0.5f, 0.3f});
    Bitmap reference = Noise(160, 120, 3), longReference(700, 30);
    // Sets the width for all painting that follows and not for one painter, so the chosen one is
    // put back at the end. The checks in between are EXPECTs, which let the test reach that line
    // even when they fail.
    detail::PaintWith(PainterWidth::Scalar);
    recording.PaintOnto(reference);
    rows.PaintOnto(longReference);
    // Painted while the scalar width is still set, so it has to come before the loop.
    const Bitmap triangles = ByTriangles(9);
    for (const PainterWidth width : PainterWidths()) {
        detail::PaintWith(width);
        Bitmap painted = Noise(160, 120, 3), longPainted(700, 30);
        recording.PaintOnto(painted);
        rows.PaintOnto(longPainted);
        EXPECT_TRUE(painted == reference) << NameOf(width);
        EXPECT_TRUE(longPainted == longReference) << NameOf(width);
        // Covers painting straight onto a bitmap, besides the two recordings.
        EXPECT_TRUE(ByTriangles(9) == triangles) << NameOf(width);
    }
    detail::PaintWith(ChosenPainterWidth());
}

TEST(PainterRoutines, EveryWidthsRoutinesMakeWhatTheScalarReferenceMakesOfRunsOfEveryLength) {
    std::mt19937 random(5);
    // Alphas of 0 and 255 as often as any other, for the shortcuts of the reference.
    const auto pixel = [&] {
        const auto byte = [&] { return static_cast<uint8_t>(random()); };
        const uint8_t alphas[] = {0, 255, byte()};
        return Pixel{byte(), byte(), byte(), alphas[random() % 3]};
    };
    // The routines are fetched and called directly, so the width set for the painter plays no part
    // and needs no restoring.
    const painting::Routines& reference = painting::ScalarRoutines();
    for (const PainterWidth width : PainterWidths()) {
        // Starts with an empty run. Up to 70 there is every remainder for registers of 4, 8 or 16
        // pixels, both alone and after several full registers.
        for (int count = 0; count <= 70; ++count) {
            // A pixel either side that no routine may touch.
            std::vector<Pixel> below(count + 2), above(count + 2);
            for (size_t i = 0; i < below.size(); ++i) below[i] = pixel(), above[i] = pixel();
            const Pixel colour = pixel(), tint = pixel();
            const unsigned down = random() % 256;
            using Run = std::function<void(const painting::Routines&, Pixel*)>;
            const std::pair<const char*, Run> runs[] = {
                {"fill", [&](auto& r, Pixel* out) { r.fill(out + 1, count, colour); }},
                {"blend over", [&](auto& r, Pixel* out) { r.blendOver(out + 1, above.data() + 1, count); }},
                {"blend a colour", [&](auto& r, Pixel* out) { r.blendColour(out + 1, count, colour); }},
                {"tint over", [&](auto& r, Pixel* out) { r.tintOver(out + 1, above.data() + 1, count, tint, false); }},
                {"tint", [&](auto& r, Pixel* out) { r.tintOver(out + 1, above.data() + 1, count, tint, true); }},
                {"mix down",
                 [&](auto& r, Pixel* out) { r.mixDown(below.data() + 1, above.data() + 1, down, out + 1, count); }},
                {"make opaque", [&](auto& r, Pixel* out) { r.makeOpaque(out + 1, count); }},
            };
            for (const auto& [what, run] : runs) {
                // Both begin with the same pixels, since a blend reads what it overwrites. The
                // comparison includes the first and the last pixel, which lie outside the run and
                // must come through unchanged.
                std::vector<Pixel> expected = below, made = below;
                run(reference, expected.data());
                run(painting::RoutinesOf(width), made.data());
                EXPECT_TRUE(made == expected) << NameOf(width) << ": " << what << " of " << count;
            }
        }
    }
}

TEST_F(QuadScenes, TheRegionThatDiffersBoundsTheCallsThatDiffer) {
    Recording one, other;
    for (Recording* recording : {&one, &other}) {
        recording->Restart(160, 120);
        Painter painter(*recording);
        // An opaque clear comes first, so painting the region again later builds it anew and does
        // not blend with the older picture.
        painter.Clear(Color::Black());
        painter.DrawRect({10, 10, 100, 80}, Color::White(), {m_Textures[0]});
        // The only call that differs, between columns 40.5 and 60.5 and rows 30 and 40. The same
        // calls before and after it must not widen the region.
        painter.DrawRect({40.5f, 30, 20, 10}, recording == &one ? Color{1, 0, 0, 0.5f} : Color{0, 1, 0, 0.5f});
        painter.DrawRect({0, 0, 160, 5}, Color{0, 0, 1, 0.5f});
    }
    const PixelRegion changed = one.RegionDifferentFrom(other);
    EXPECT_LE(changed.left, 40);
    EXPECT_GE(changed.right, 61);
    EXPECT_LE(changed.from, 30);
    EXPECT_GE(changed.to, 40);
    // Some rounding outwards is allowed, up to 29 columns and 19 rows where 21 and 10 are needed,
    // but not a region that takes in the big rectangle or the strip.
    EXPECT_LT(changed.right - changed.left, 30);
    EXPECT_LT(changed.to - changed.from, 20);
    EXPECT_TRUE(one.RegionDifferentFrom(one).IsEmpty());

    // Each picture painted whole and then over by what differs from the next comes out as the next painted whole.
    Bitmap shown(160, 120), expected(160, 120);
    one.PaintOnto(shown, true);
    // Only the changed region is painted, over the finished first picture. A region too small
    // would leave old pixels behind and show in the comparison.
    other.PaintOnto(shown, true, changed);
    other.PaintOnto(expected, true);
    EXPECT_TRUE(shown == expected);
}

}  // namespace
}  // namespace adit::engine
