// Compiled with AVX2 on x86-64 alone.
#ifdef __x86_64__

#include <immintrin.h>

#include "engine/render/painter_lanes.h"

namespace adit::engine::painting {
namespace {

/// Four pixels in a register of 256 bits.
struct Avx2 {
    static constexpr int kPixels = 4;
    using Vector = uint16_t __attribute__((vector_size(32)));

    static __m128i FirstOf(int count) { return _mm_cmpgt_epi32(_mm_set1_epi32(count), _mm_setr_epi32(0, 1, 2, 3)); }

    static Vector Load(const Pixel* pixels, int count) {
        const __m128i bytes = count == kPixels
                                  ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels))
                                  : _mm_maskload_epi32(reinterpret_cast<const int*>(pixels), FirstOf(count));
        return reinterpret_cast<Vector>(_mm256_cvtepu8_epi16(bytes));
    }

    static void Store(Pixel* pixels, int count, Vector lanes) {
        const auto wide = reinterpret_cast<__m256i>(lanes);
        const __m128i bytes = _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi16(wide, wide), 0xd8));
        if (count == kPixels)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), bytes);
        else
            _mm_maskstore_epi32(reinterpret_cast<int*>(pixels), FirstOf(count), bytes);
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

const Routines& Avx2Routines() {
    static constexpr Routines kAvx2 = LaneRoutines<Avx2>::Of(PainterWidth::Avx2);
    return kAvx2;
}

}  // namespace adit::engine::painting

#endif
