// Compiled with AVX2 on x86-64 alone.
#ifdef __x86_64__

#include "engine/render/painter_lanes.h"
#include "engine/render/painter_x86.h"

namespace adit::engine::painting {
namespace {

/// Eight pixels in two registers of 256 bits, each with two of each half of the eight, so that they go in and out
/// by one unpacking and one packing.
struct Avx2 {
    using Vector = uint16_t __attribute__((vector_size(32)));
    static constexpr int kPixels = 8;

    static __m256i FirstOf(int count) {
        return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    }

    static Registers<Vector> Load(const Pixel* pixels, int count) {
        const __m256i bytes = count == kPixels
                                  ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels))
                                  : _mm256_maskload_epi32(reinterpret_cast<const int*>(pixels), FirstOf(count));
        const __m256i zero = _mm256_setzero_si256();
        return {reinterpret_cast<Vector>(_mm256_unpacklo_epi8(bytes, zero)),
                reinterpret_cast<Vector>(_mm256_unpackhi_epi8(bytes, zero))};
    }

    static void Store(Pixel* pixels, int count, Registers<Vector> lanes) {
        const __m256i bytes =
            _mm256_packus_epi16(reinterpret_cast<__m256i>(lanes.low), reinterpret_cast<__m256i>(lanes.high));
        if (count == kPixels)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), bytes);
        else
            _mm256_maskstore_epi32(reinterpret_cast<int*>(pixels), FirstOf(count), bytes);
    }

    /// From 256 pixels on, the processor's string store took half the time of the stores of registers.
    static bool FillLong(Pixel* pixels, size_t count, Pixel colour) {
        if (count < 256) return false;
        void* at = pixels;
        asm volatile("rep stosl" : "+D"(at), "+c"(count) : "a"(std::bit_cast<uint32_t>(colour)) : "memory");
        return true;
    }
};

/// For the first and the last pixel of each run of a span of `count` pixels from `left`, in turn, where the coordinates
/// fall across the texture and down it, eight at a time: the arrays have room for a whole number of eights.
void PlacesWide(const PlacesAlong& along, int left, int count, int* across, int* down) {
    const int ends = 2 * ((count + kRun - 1) / kRun);
    const __m256i lastOne = _mm256_set1_epi32(count - 1);
    for (int i = 0; i < ends; i += 8) {
        // The pixels of those ends, past the first of the span; beyond the last run, the span's last pixel.
        const __m256i end = _mm256_add_epi32(_mm256_set1_epi32(i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        const __m256i first = _mm256_slli_epi32(_mm256_srli_epi32(end, 1), 4);
        const __m256i last = _mm256_and_si256(end, _mm256_set1_epi32(1));
        const __m256i pixels = _mm256_add_epi32(
            _mm256_min_epi32(_mm256_add_epi32(first, _mm256_mullo_epi32(last, _mm256_set1_epi32(kRun - 1))), lastOne),
            _mm256_set1_epi32(left));
        const __m256 offsets = _mm256_set_m128(OffsetsOfFour(_mm256_extracti128_si256(pixels, 1), along.originX),
                                               OffsetsOfFour(_mm256_castsi256_si128(pixels), along.originX));
        const __m256 u =
            _mm256_add_ps(_mm256_add_ps(_mm256_set1_ps(along.u), _mm256_mul_ps(_mm256_set1_ps(along.uPerX), offsets)),
                          _mm256_set1_ps(along.uAlongY));
        const __m256 v =
            _mm256_add_ps(_mm256_add_ps(_mm256_set1_ps(along.v), _mm256_mul_ps(_mm256_set1_ps(along.vPerX), offsets)),
                          _mm256_set1_ps(along.vAlongY));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(across + i), SubpixelsOfEight(u, along.across));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(down + i),
                            SubpixelsOfEight(_mm256_sub_ps(_mm256_set1_ps(1), v), along.down));
    }
    _mm256_zeroupper();
}

int MixRowsWide(const RowMix& mix, Pixel* upper, Pixel* lower, int count) {
    if (mix.xStep >= 0 && mix.xStep <= 65536) return MixRowsEnlarged(mix, upper, lower, count);
    return MixRowsApart(mix, upper, lower, count);
}

/// Where the texture is enlarged along the row and the run is whole and inside it: eight pixels fall on the eight
/// texels from the first one's, and are picked from one read of them.
bool PickRunWide(const RowPicks& run, Pixel* out) {
    const int64_t column = NearestTexel(run.fineX);
    if (run.count != kRun || !run.inside || run.xStep < 0 || run.xStep > 65536 || column < 0 ||
        column + kRun > run.width)
        return false;
    const __m256i steps =
        _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(static_cast<int>(run.xStep)));
    for (int half = 0; half < kRun; half += 8) {
        const int64_t fine = run.fineX + half * run.xStep;
        const __m256i texels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(run.row + NearestTexel(fine)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + half),
                            _mm256_permutevar8x32_epi32(texels, NearestOffsets(fine, steps)));
    }
    return true;
}

}  // namespace

const Routines& Avx2Routines() {
    static constexpr Routines kAvx2 = LaneRoutines<Avx2>::Of(PainterWidth::Avx2, {.mixAlong = MixAlongAnyWide,
                                                                                  .pickAlong = PickAlongAnyWide,
                                                                                  .mixRows = MixRowsWide,
                                                                                  .pickRun = PickRunWide,
                                                                                  .places = PlacesWide});
    return kAvx2;
}

}  // namespace adit::engine::painting

#endif
