#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "engine/render/painter_routines.h"

namespace adit::engine::painting {

/// The routines written once over registers of a width `W`, which says how wide they are and how pixels go in and out
/// of them:
///
///     static constexpr int kPixels;                        // pixels in a register, a byte in each lane of 16 bits
///     using Vector = uint16_t __attribute__((vector_size(8 * kPixels)));
///     static Vector Load(const Pixel* pixels, int count);  // the first `count` of kPixels, the rest zeros
///     static void Store(Pixel* pixels, int count, Vector lanes);
///     static bool FillLong(Pixel* pixels, size_t count, Pixel colour);  // a way of its own for a long fill
///
/// Each computes what the scalar reference does, pixel by pixel: in lanes of 16 bits, `from * (256 - share) + to *
/// share` comes to the same as `from * 256 + (to - from) * share`, since neither ever reaches 65536.
template <class W>
struct LaneRoutines {
    using Vector = typename W::Vector;
    static constexpr int kPixels = W::kPixels;
    static constexpr int kLanes = 4 * kPixels;

    /// Each pixel of the register the same, its lanes in the order of a pixel's bytes.
    [[gnu::always_inline]] static Vector EveryPixel(uint64_t r, uint64_t g, uint64_t b, uint64_t a) {
        std::array<uint64_t, kPixels> pixels;
        pixels.fill(r | g << 16 | b << 32 | a << 48);
        return std::bit_cast<Vector>(pixels);
    }

    /// Where each lane's pixel has its alpha.
    static constexpr auto kAlphas = [] {
        std::array<uint16_t, kLanes> lanes;
        for (int i = 0; i < kLanes; ++i) lanes[i] = static_cast<uint16_t>(i | 3);
        return lanes;
    }();

    static Vector Mixed(Vector from, Vector to, Vector share) { return ((from << 8) + (to - from) * share + 128) >> 8; }

    static Vector Blended(Vector below, Vector above) {
        const Vector alpha = __builtin_shuffle(above, std::bit_cast<Vector>(kAlphas));
        return Mixed(below, above | EveryPixel(0, 0, 0, 255), alpha + (alpha >> 7));
    }

    static Vector Tinted(Vector pixels, Vector tint) {
        const Vector scaled = pixels * tint + 128;
        return (scaled + (scaled >> 8)) >> 8;
    }

    /// Calls `step(i, count)` for each piece of a run, a register's worth but for the last.
    template <class Step>
    [[gnu::always_inline]] static void Along(size_t count, const Step& step) {
        size_t i = 0;
        for (; i + 2 * kPixels <= count; i += 2 * kPixels) {
            step(i, kPixels);
            step(i + kPixels, kPixels);
        }
        for (; i < count; i += kPixels) step(i, static_cast<int>(std::min<size_t>(count - i, kPixels)));
    }

    static void Fill(Pixel* pixels, size_t count, Pixel colour) {
        if (W::FillLong(pixels, count, colour)) return;
        const Vector lanes = EveryPixel(colour.r, colour.g, colour.b, colour.a);
        Along(count, [&](size_t i, int n) { W::Store(pixels + i, n, lanes); });
    }

    static void BlendOver(Pixel* below, const Pixel* above, int count) {
        Along(count,
              [&](size_t i, int n) { W::Store(below + i, n, Blended(W::Load(below + i, n), W::Load(above + i, n))); });
    }

    static void BlendColour(Pixel* pixels, int count, Pixel colour) {
        // What the colour adds to each lane, rounding included, is worked out once.
        const unsigned share = colour.a + colour.a / 128u;
        const Vector keep = Vector{} + static_cast<uint16_t>(256 - share);
        const auto added = [&](unsigned lane) { return static_cast<uint16_t>(lane * share + 128); };
        const Vector adds = EveryPixel(added(colour.r), added(colour.g), added(colour.b), added(255));
        Along(count, [&](size_t i, int n) { W::Store(pixels + i, n, (W::Load(pixels + i, n) * keep + adds) >> 8); });
    }

    static void TintOver(Pixel* below, const Pixel* above, int count, Pixel tint, bool replace) {
        const Vector by = EveryPixel(tint.r, tint.g, tint.b, tint.a);
        if (replace)
            return Along(count, [&](size_t i, int n) { W::Store(below + i, n, Tinted(W::Load(above + i, n), by)); });
        Along(count, [&](size_t i, int n) {
            W::Store(below + i, n, Blended(W::Load(below + i, n), Tinted(W::Load(above + i, n), by)));
        });
    }

    static void MixDown(const Pixel* upper, const Pixel* lower, unsigned down, Pixel* out, int count) {
        const Vector share = Vector{} + static_cast<uint16_t>(down);
        Along(count, [&](size_t i, int n) {
            W::Store(out + i, n, Mixed(W::Load(upper + i, n), W::Load(lower + i, n), share));
        });
    }

    static void MakeOpaque(Pixel* pixels, size_t count) {
        const Vector opaque = EveryPixel(0, 0, 0, 255);
        Along(count, [&](size_t i, int n) { W::Store(pixels + i, n, W::Load(pixels + i, n) | opaque); });
    }

    static constexpr Routines Of(PainterWidth width) {
        return {width, Fill, BlendOver, BlendColour, TintOver, MixDown, MakeOpaque};
    }
};

}  // namespace adit::engine::painting
