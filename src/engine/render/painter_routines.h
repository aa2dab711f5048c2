#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "engine/render/bitmap.h"
#include "engine/render/painter.h"

/// What the painter does along a run of pixels, in registers of one width, and the pixel arithmetic that every width
/// comes to: each width's routines paint the same bits as the scalar reference's.
namespace adit::engine::painting {

/// A pixel with each of its bytes in a lane of 16 bits, so that one multiplication serves all four.
using Lanes = uint64_t;

constexpr Lanes kLaneBytes = 0x00ff00ff00ff00ff;
constexpr Pixel kWhite{255, 255, 255, 255};

inline Lanes Spread(Pixel pixel) {
    const Lanes packed = std::bit_cast<uint32_t>(pixel);
    return (packed | packed << 24) & kLaneBytes;
}

inline Pixel Gather(Lanes lanes) {
    return std::bit_cast<Pixel>(static_cast<uint32_t>(lanes | lanes >> 24));
}

/// `share` is in 256ths.
inline Lanes Mix(Lanes from, Lanes to, unsigned share) {
    return (from * (256 - share) + to * share + 0x0080008000800080) >> 8 & kLaneBytes;
}

inline Pixel Multiply(Pixel left, Pixel right) {
    const auto product = [](uint8_t a, uint8_t b) {
        const auto scaled = static_cast<uint16_t>(a * b + 128);
        return static_cast<uint8_t>(static_cast<uint16_t>(scaled + (scaled >> 8)) >> 8);
    };
    return {product(left.r, right.r), product(left.g, right.g), product(left.b, right.b), product(left.a, right.a)};
}

/// A pixel blended over another by its alpha.
inline Pixel Over(Pixel below, Pixel above) {
    if (above.a == 255) return above;
    if (above.a == 0) return below;
    return Gather(Mix(Spread(below), Spread({above.r, above.g, above.b, 255}), above.a + above.a / 128u));
}

/// Pixels along a row of the bitmap, each mixed from the four texels around its place in the texture as
/// Sampler::At() mixes them. Every place lies between the two rows of texels and has a texel after it in them.
struct RowMix {
    const Pixel* upper;
    const Pixel* lower;

    /// Places along the rows, in 65536ths of a texel.
    int64_t fineX;
    int64_t xStep;

    /// In 256ths of the way from the upper row to the lower.
    uint16_t down;

    /// Texels in each row.
    int width;
};

/// Pixels along a line across a texture that is not smooth, each the texel nearest its place as Sampler::At() finds
/// it: a place beyond an edge takes the texel at the edge.
struct NearestPicks {
    const Pixel* texels;
    int width, height;

    /// Places in 65536ths of a texel, a texel's centre at a whole number of them.
    int64_t fineX, fineY;
    int64_t xStep, yStep;
};

/// (x + 128) >> 8 of x = fine >> 8, as At() finds a texel, is this.
inline int64_t NearestTexel(int64_t fine) {
    return (fine + 32768) >> 16;
}

/// How many pixels of a row are made in one go. Perspective is exact at both ends of such a run, and even in between.
constexpr int kRun = 16;

/// Texture coordinates along a row of a flat triangle, as Ramp::At() works them out, and where they fall on the
/// texture as Sampler::Subpixel() finds it: in the same steps, which come to the same numbers in any lane.
struct PlacesAlong {
    double originX;
    float u, v;
    float uPerX, vPerX;

    /// What the row adds.
    float uAlongY, vAlongY;

    /// The texture's sides, in 256ths of a texel.
    float across, down;
};

/// Where the texture is not smooth, a run of pixels along a row of it, `row` at the nearest row inside it, and the
/// places as NearestPicks has them.
struct RowPicks {
    const Pixel* row;
    int width;

    /// Whether the run's row is inside the texture, and whether the texture repeats.
    bool inside, repeat;

    int64_t fineX, xStep;
    int count;
};

/// The routines of one width, chosen once.
struct Routines {
    PainterWidth width;

    /// Sets every pixel of a run to one colour.
    void (*fill)(Pixel* pixels, size_t count, Pixel colour);

    /// Over() for each pixel of a run.
    void (*blendOver)(Pixel* below, const Pixel* above, int count);

    /// Over() of one colour on each pixel of a run.
    void (*blendColour)(Pixel* pixels, int count, Pixel colour);

    /// Multiply() by the tint and then Over(), or with `replace`, Multiply() alone, for each pixel of a run.
    void (*tintOver)(Pixel* below, const Pixel* above, int count, Pixel tint, bool replace);

    /// Each pixel mixed from two rows, `down` 256ths of the way from the upper to the lower.
    void (*mixDown)(const Pixel* upper, const Pixel* lower, unsigned down, Pixel* out, int count);

    /// Sets the alpha of every pixel of a run to its highest.
    void (*makeOpaque)(Pixel* pixels, size_t count);

    void (*mixAlong)(const RowMix& mix, Pixel* out, int count);
    void (*pickAlong)(const NearestPicks& picks, Pixel* out, int count);

    /// Each of the two rows of texels mixed along, as `mixAlong` mixes it, but not between them, into a row of its
    /// own, for as many pixels from the first as it can: answers how many.
    int (*mixRows)(const RowMix& mix, Pixel* upper, Pixel* lower, int count);

    /// A run of kRun pixels or fewer, where it can pick them at once: answers whether it did.
    bool (*pickRun)(const RowPicks& run, Pixel* out);

    /// For the first and the last pixel of each run of a span of `count` pixels from `left`, in turn, where the
    /// coordinates fall across the texture and down it; the arrays have room for a whole number of sixteens. Null
    /// where a width finds them one run at a time.
    void (*places)(const PlacesAlong& along, int left, int count, int* across, int* down);
};

/// The scalar reference's, which the wider ones leave their last few pixels to.
void MixAlongNarrow(const RowMix& mix, Pixel* out, int count);
void PickAlongNarrow(const NearestPicks& picks, Pixel* out, int count);

/// Those of a width that the processor has.
const Routines& RoutinesOf(PainterWidth width);

const Routines& ScalarRoutines();
#ifdef __x86_64__
const Routines& Avx2Routines();
const Routines& Avx512Routines();
#endif
#ifdef __aarch64__
const Routines& NeonRoutines();
#endif

}  // namespace adit::engine::painting
