// Compiled on arm64 alone, where every processor has NEON.
#ifdef __aarch64__

#include "engine/render/painter_lanes.h"

namespace adit::engine::painting {
namespace {

/// Four pixels in two registers of 128 bits, two in each.
struct Neon {
    using Vector = uint16_t __attribute__((vector_size(16)));
    using Bytes = uint8_t __attribute__((vector_size(8)));
    static constexpr int kPixels = 4;

    static Registers<Vector> Load(const Pixel* pixels, int count) {
        std::array<Bytes, 2> bytes{};
        // Copying just `count` pixels, at most kPixels, keeps a short tail from reading past its
        // run; the lanes beyond stay zero.
        std::memcpy(bytes.data(), pixels, count * sizeof(Pixel));
        return {__builtin_convertvector(bytes[0], Vector), __builtin_convertvector(bytes[1], Vector)};
    }

    static void Store(Pixel* pixels, int count, Registers<Vector> lanes) {
        // Each lane keeps only its low byte, without saturation, so 255 is the most a lane may
        // hold here: 256 would be stored as 0.
        const std::array<Bytes, 2> bytes{__builtin_convertvector(lanes.low, Bytes),
                                         __builtin_convertvector(lanes.high, Bytes)};
        std::memcpy(static_cast<void*>(pixels), bytes.data(), count * sizeof(Pixel));
    }

    // Paints nothing and answers false, so the run is still to be filled.
    static bool FillLong(Pixel*, size_t, Pixel) { return false; }
};

}  // namespace

const Routines& NeonRoutines() {
    static const Routines kNeon = LaneRoutines<Neon>::Of(PainterWidth::Neon, ScalarRoutines());
    return kNeon;
}

}  // namespace adit::engine::painting

#endif
