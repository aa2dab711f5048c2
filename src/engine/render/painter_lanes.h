#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "engine/render/painter_routines.h"

namespace adit::engine::painting {

/// Two registers' worth of pixels.
template <class Vector>
struct Registers {
    Vector low, high;
};

#ifdef __clang__
// Clang takes the lanes to pick one by one, as constants.
template <class Vector, size_t... Lane>
Vector PickAlphas(Vector lanes, std::index_sequence<Lane...>) {
    return __builtin_shufflevector(lanes, lanes, static_cast<int>(Lane | 3)...);
}
#endif

/// Each pixel's alpha in each of its lanes.
template <class Vector>
Vector AlphasOf(Vector lanes) {
    constexpr int kLanes = sizeof(Vector) / sizeof(uint16_t);
#ifdef __clang__
    return PickAlphas(lanes, std::make_index_sequence<kLanes>{});
#else
    constexpr auto kAlphas = [] {
        std::array<uint16_t, kLanes> alphas;
        for (int i = 0; i < kLanes; ++i) alphas[i] = static_cast<uint16_t>(i | 3);
        return alphas;
    }();
    return __builtin_shuffle(lanes, std::bit_cast<Vector>(kAlphas));
#endif
}

/// The routines written once over registers of a width `W`, which says how wide they are and how pixels go in and out
/// of them, a byte in each lane of 16 bits, two registers at a time:
///
///     using Vector = uint16_t __attribute__((vector_size(...)));  // a register
///     static constexpr int kPixels;                                // the pixels of two
///     static Registers<Vector> Load(const Pixel* pixels, int count);  // the first `count` of kPixels, the rest zeros
///     static void Store(Pixel* pixels, int count, Registers<Vector> lanes);
///     static bool FillLong(Pixel* pixels, size_t count, Pixel colour);  // a way of its own for a long fill
///
/// Which pixel of the two goes to which lane is the width's own: every pixel is worked out alike. Each routine
/// computes what the scalar reference does, pixel by pixel: in lanes of 16 bits, `from * (256 - share) + to * share`
/// comes to the same as `from * 256 + (to - from) * share`, since neither ever reaches 65536.
template <class W>
struct LaneRoutines {
    using Vector = typename W::Vector;
    static constexpr int kPixels = W::kPixels;
    static constexpr int kLanes = sizeof(Vector) / sizeof(uint16_t);
    using Pair = Registers<Vector>;

    /// Each pixel of the register the same, its lanes in the order of a pixel's bytes.
    [[gnu::always_inline]] static Vector EveryPixel(uint64_t r, uint64_t g, uint64_t b, uint64_t a) {
        std::array<uint64_t, kLanes / 4> pixels;
        pixels.fill(r | g << 16 | b << 32 | a << 48);
        return std::bit_cast<Vector>(pixels);
    }

    static Vector Mixed(Vector from, Vector to, Vector share) { return ((from << 8) + (to - from) * share + 128) >> 8; }

    static Vector Blended(Vector below, Vector above) {
        const Vector alpha = AlphasOf(above);
        return Mixed(below, above | EveryPixel(0, 0, 0, 255), alpha + (alpha >> 7));
    }

    static Vector Tinted(Vector pixels, Vector tint) {
        const Vector scaled = pixels * tint + 128;
        return (scaled + (scaled >> 8)) >> 8;
    }

    /// Calls `step(i, count)` for each piece of a run, two registers' worth but for the last.
    template <class Step>
    [[gnu::always_inline]] static void Along(size_t count, const Step& step) {
        size_t i = 0;
        for (; i + kPixels <= count; i += kPixels) step(i, kPixels);
        if (i < count) step(i, static_cast<int>(count - i));
    }

    /// `work` done to each register of two.
    template <class Work>
    [[gnu::always_inline]] static Pair Each(const Pair& lanes, const Work& work) {
        return {work(lanes.low), work(lanes.high)};
    }

    template <class Work>
    [[gnu::always_inline]] static Pair Each(const Pair& one, const Pair& other, const Work& work) {
        return {work(one.low, other.low), work(one.high, other.high)};
    }

    static void Fill(Pixel* pixels, size_t count, Pixel colour) {
        if (W::FillLong(pixels, count, colour)) return;
        const Vector lanes = EveryPixel(colour.r, colour.g, colour.b, colour.a);
        Along(count, [&](size_t i, int n) { W::Store(pixels + i, n, {lanes, lanes}); });
    }

    static void BlendOver(Pixel* below, const Pixel* above, int count) {
        Along(count, [&](size_t i, int n) {
            W::Store(below + i, n, Each(W::Load(below + i, n), W::Load(above + i, n), Blended));
        });
    }

    static void BlendColour(Pixel* pixels, int count, Pixel colour) {
        // What the colour adds to each lane, rounding included, is worked out once.
        const unsigned share = colour.a + colour.a / 128u;
        const Vector keep = Vector{} + static_cast<uint16_t>(256 - share);
        const auto added = [&](unsigned lane) { return static_cast<uint16_t>(lane * share + 128); };
        const Vector adds = EveryPixel(added(colour.r), added(colour.g), added(colour.b), added(255));
        Along(count, [&](size_t i, int n) {
            W::Store(pixels + i, n,
                     Each(W::Load(pixels + i, n), [&](Vector below) { return (below * keep + adds) >> 8; }));
        });
    }

    static void TintOver(Pixel* below, const Pixel* above, int count, Pixel tint, bool replace) {
        const Vector by = EveryPixel(tint.r, tint.g, tint.b, tint.a);
        const auto tinted = [&](Vector lanes) { return Tinted(lanes, by); };
        if (replace)
            return Along(count, [&](size_t i, int n) { W::Store(below + i, n, Each(W::Load(above + i, n), tinted)); });
        Along(count, [&](size_t i, int n) {
            W::Store(below + i, n, Each(W::Load(below + i, n), Each(W::Load(above + i, n), tinted), Blended));
        });
    }

    static void MixDown(const Pixel* upper, const Pixel* lower, unsigned down, Pixel* out, int count) {
        const Vector share = Vector{} + static_cast<uint16_t>(down);
        Along(count, [&](size_t i, int n) {
            W::Store(out + i, n, Each(W::Load(upper + i, n), W::Load(lower + i, n), [&](Vector from, Vector to) {
                         return Mixed(from, to, share);
                     }));
        });
    }

    static void MakeOpaque(Pixel* pixels, size_t count) {
        const Vector opaque = EveryPixel(0, 0, 0, 255);
        Along(count, [&](size_t i, int n) {
            W::Store(pixels + i, n, Each(W::Load(pixels + i, n), [&](Vector lanes) { return lanes | opaque; }));
        });
    }

    /// With the sampler's routines of that width.
    static constexpr Routines Of(PainterWidth width, const Routines& sampling) {
        Routines routines = sampling;
        routines.width = width;
        routines.fill = Fill;
        routines.blendOver = BlendOver;
        routines.blendColour = BlendColour;
        routines.tintOver = TintOver;
        routines.mixDown = MixDown;
        routines.makeOpaque = MakeOpaque;
        return routines;
    }
};

}  // namespace adit::engine::painting
