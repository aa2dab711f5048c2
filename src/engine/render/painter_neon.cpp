// Compiled on arm64 alone, where every processor has NEON.
#ifdef __aarch64__

#include "engine/render/painter_lanes.h"

namespace adit::engine::painting {
namespace {

/// Two pixels in a register of 128 bits.
struct Neon {
    static constexpr int kPixels = 2;
    using Vector = uint16_t __attribute__((vector_size(16)));
    using Bytes = uint8_t __attribute__((vector_size(8)));

    static Vector Load(const Pixel* pixels, int count) {
        Bytes bytes{};
        std::memcpy(&bytes, pixels, count * sizeof(Pixel));
        return __builtin_convertvector(bytes, Vector);
    }

    static void Store(Pixel* pixels, int count, Vector lanes) {
        const Bytes bytes = __builtin_convertvector(lanes, Bytes);
        std::memcpy(static_cast<void*>(pixels), &bytes, count * sizeof(Pixel));
    }

    static bool FillLong(Pixel*, size_t, Pixel) { return false; }
};

}  // namespace

const Routines& NeonRoutines() {
    static constexpr Routines kNeon = LaneRoutines<Neon>::Of(PainterWidth::Neon);
    return kNeon;
}

}  // namespace adit::engine::painting

#endif
