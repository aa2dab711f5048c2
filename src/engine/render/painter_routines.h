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
};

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
