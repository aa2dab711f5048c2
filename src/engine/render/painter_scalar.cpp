/*
 * Paints runs of pixels with the plain arithmetic that the wider widths must match bit for bit.
 * Blending, tinting and picking go pixel by pixel, while mixing along two rows takes two pixels
 * per step. The functions are reached through one constant table, and the two Narrow ones also by
 * name, so that wider routines can hand them the end of a run. Nothing is kept between calls.
 */
#include <algorithm>
#include <array>
#include <cstring>

#include "engine/render/painter_routines.h"

namespace adit::engine::painting {
namespace {

void Fill(Pixel* pixels, size_t count, Pixel colour) {
    std::fill_n(pixels, count, colour);
}

void BlendOver(Pixel* below, const Pixel* above, int count) {
    for (int i = 0; i < count; ++i) below[i] = Over(below[i], above[i]);
}

void BlendColour(Pixel* pixels, int count, Pixel colour) {
    for (int i = 0; i < count; ++i) pixels[i] = Over(pixels[i], colour);
}

void TintOver(Pixel* below, const Pixel* above, int count, Pixel tint, bool replace) {
    for (int i = 0; i < count; ++i)
        below[i] = replace ? Multiply(above[i], tint) : Over(below[i], Multiply(above[i], tint));
}

void MixDown(const Pixel* upper, const Pixel* lower, unsigned down, Pixel* out, int count) {
    for (int i = 0; i < count; ++i) out[i] = Gather(Mix(Spread(upper[i]), Spread(lower[i]), down));
}

void MakeOpaque(Pixel* pixels, size_t count) {
    for (size_t i = 0; i < count; ++i) pixels[i].a = 255;
}

// No pixels are made and neither output row is touched, so the whole run is left to the caller.
int MixRows(const RowMix&, Pixel*, Pixel*, int) {
    return 0;
}

bool PickRun(const RowPicks&, Pixel*) {
    return false;
}

/// Two pixels, a byte in each lane of 16 bits.
using TwoPixels = uint16_t __attribute__((vector_size(16)));
using TwoPixelBytes = uint8_t __attribute__((vector_size(8)));

}  // namespace

void MixAlongNarrow(const RowMix& mix, Pixel* out, int count) {
    const auto pair = [](const Pixel& first, const Pixel& second) {
        std::array<Pixel, 2> both{first, second};
        TwoPixelBytes bytes;
        std::memcpy(&bytes, both.data(), sizeof bytes);
        return __builtin_convertvector(bytes, TwoPixels);
    };
    // The sum peaks at 255 * 256 + 128 = 65408, which still fits a lane. From 100 to 200 with a
    // share of 64 it is 32128, which gives 125.
    const auto blend = [](TwoPixels from, TwoPixels to, TwoPixels share) {
        return (from * (256 - share) + to * share + 128) >> 8;
    };
    int64_t fineX = mix.fineX;
    for (int i = 0; i < count; i += 2, fineX += 2 * mix.xStep) {
        // A last pixel on its own is mixed twice over.
        const int both = std::min(count - i, 2);
        // The place in 256ths: the whole part is the texel, the low byte the share of the next
        // one. A `fineX` of 98304 gives 384, so texel 1 with a share of 128.
        const auto first = static_cast<int>(fineX >> 8);
        // A lone last pixel reuses its own place, since one step further may lie outside the rows.
        const auto second = both == 2 ? static_cast<int>((fineX + mix.xStep) >> 8) : first;
        const int a = first >> 8, b = second >> 8;
        const auto right = static_cast<uint16_t>(first & 255), left = static_cast<uint16_t>(second & 255);
        const TwoPixels across{right, right, right, right, left, left, left, left};
        const TwoPixels top = blend(pair(mix.upper[a], mix.upper[b]), pair(mix.upper[a + 1], mix.upper[b + 1]), across);
        const TwoPixels bottom =
            blend(pair(mix.lower[a], mix.lower[b]), pair(mix.lower[a + 1], mix.lower[b + 1]), across);
        const TwoPixelBytes mixed = __builtin_convertvector(blend(top, bottom, TwoPixels{} + mix.down), TwoPixelBytes);
        // An odd end stores one pixel, leaving the one past the run untouched.
        std::memcpy(static_cast<void*>(out + i), &mixed, both * sizeof(Pixel));
    }
}

void PickAlongNarrow(const NearestPicks& picks, Pixel* out, int count) {
    const int64_t maxColumn = picks.width - 1, maxRow = picks.height - 1;
    int64_t fineX = picks.fineX, fineY = picks.fineY;
    for (int i = 0; i < count; ++i, fineX += picks.xStep, fineY += picks.yStep) {
        // Rounds to the nearest texel, then clamps: 98304 picks column 2, and -40000 comes to -1
        // and picks column 0. The texture needs at least one column and one row.
        const int64_t column = std::clamp(NearestTexel(fineX), int64_t{0}, maxColumn);
        const int64_t row = std::clamp(NearestTexel(fineY), int64_t{0}, maxRow);
        out[i] = picks.texels[row * picks.width + column];
    }
}

const Routines& ScalarRoutines() {
    static constexpr Routines kScalar{.width = PainterWidth::Scalar,
                                      .fill = Fill,
                                      .blendOver = BlendOver,
                                      .blendColour = BlendColour,
                                      .tintOver = TintOver,
                                      .mixDown = MixDown,
                                      .makeOpaque = MakeOpaque,
                                      .mixAlong = MixAlongNarrow,
                                      .pickAlong = PickAlongNarrow,
                                      .mixRows = MixRows,
                                      .pickRun = PickRun,
                                      .places = nullptr};
    return kScalar;
}

}  // namespace adit::engine::painting
