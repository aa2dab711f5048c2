// Compiled with AVX-512 on x86-64 alone.
#ifdef __x86_64__

#include <immintrin.h>

#include "engine/render/painter_lanes.h"

namespace adit::engine::painting {
namespace {

/// Eight pixels in a register of 512 bits.
struct Avx512 {
    static constexpr int kPixels = 8;
    using Vector = uint16_t __attribute__((vector_size(64)));

    static __mmask8 FirstOf(int count) { return static_cast<__mmask8>((1u << count) - 1); }

    static Vector Load(const Pixel* pixels, int count) {
        const __m256i bytes = count == kPixels ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels))
                                               : _mm256_maskz_loadu_epi32(FirstOf(count), pixels);
        return reinterpret_cast<Vector>(_mm512_cvtepu8_epi16(bytes));
    }

    static void Store(Pixel* pixels, int count, Vector lanes) {
        const __m256i bytes = _mm512_cvtepi16_epi8(reinterpret_cast<__m512i>(lanes));
        if (count == kPixels)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), bytes);
        else
            _mm256_mask_storeu_epi32(pixels, FirstOf(count), bytes);
    }

    /// From 256 pixels on, the processor's string store took half the time of the stores of registers.
    static bool FillLong(Pixel* pixels, size_t count, Pixel colour) {
        if (count < 256) return false;
        void* at = pixels;
        asm volatile("rep stosl" : "+D"(at), "+c"(count) : "a"(std::bit_cast<uint32_t>(colour)) : "memory");
        return true;
    }
};

}  // namespace

const Routines& Avx512Routines() {
    static constexpr Routines kAvx512 = LaneRoutines<Avx512>::Of(PainterWidth::Avx512);
    return kAvx512;
}

}  // namespace adit::engine::painting

#endif
