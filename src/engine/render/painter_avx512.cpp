// Compiled with AVX-512 on x86-64 alone.
#ifdef __x86_64__

#include "engine/render/painter_lanes.h"
#include "engine/render/painter_x86.h"

namespace adit::engine::painting {
namespace {

/// Sixteen pixels in two registers of 512 bits, each with two of each quarter of the sixteen, so that they go in and
/// out by one unpacking and one packing.
struct Avx512 {
    using Vector = uint16_t __attribute__((vector_size(64)));
    static constexpr int kPixels = 16;

    static __mmask16 FirstOf(int count) { return static_cast<__mmask16>((1u << count) - 1); }

    static Registers<Vector> Load(const Pixel* pixels, int count) {
        const __m512i bytes =
            count == kPixels ? _mm512_loadu_si512(pixels) : _mm512_maskz_loadu_epi32(FirstOf(count), pixels);
        const __m512i zero = _mm512_setzero_si512();
        return {reinterpret_cast<Vector>(_mm512_unpacklo_epi8(bytes, zero)),
                reinterpret_cast<Vector>(_mm512_unpackhi_epi8(bytes, zero))};
    }

    static void Store(Pixel* pixels, int count, Registers<Vector> lanes) {
        const __m512i bytes =
            _mm512_packus_epi16(reinterpret_cast<__m512i>(lanes.low), reinterpret_cast<__m512i>(lanes.high));
        if (count == kPixels)
            _mm512_storeu_si512(pixels, bytes);
        else
            _mm512_mask_storeu_epi32(pixels, FirstOf(count), bytes);
    }

    /// From 256 pixels on, the processor's string store took half the time of the stores of registers.
    static Vector Alphas(Vector lanes) { return AlphasOf(lanes); }

    static bool FillLong(Pixel* pixels, size_t count, Pixel colour) {
        if (count < 256) return false;
        void* at = pixels;
        asm volatile("rep stosl" : "+D"(at), "+c"(count) : "a"(std::bit_cast<uint32_t>(colour)) : "memory");
        return true;
    }
};

/// MixLanes() for eight pixels, in lanes of 16 bits of the widest registers.
[[gnu::always_inline]] inline __m512i MixLanes(__m512i from, __m512i to, __m512i share) {
    const __m512i step = _mm512_mullo_epi16(_mm512_sub_epi16(to, from), share);
    return _mm512_srli_epi16(
        _mm512_add_epi16(_mm512_slli_epi16(from, 8), _mm512_add_epi16(step, _mm512_set1_epi16(128))), 8);
}

/// Eight pixels of a row of texels, each mixed from the texel `offsets` on from `from` and the one after it by its
/// share in `across`, in lanes of 16 bits of the pixel, as bytes.
[[gnu::always_inline]] inline __m256i MixedAlongEight(const Pixel* from, __m256i offsets, __m512i across) {
    const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 1));
    return _mm512_cvtepi16_epi8(MixLanes(_mm512_cvtepu8_epi16(_mm256_permutevar8x32_epi32(here, offsets)),
                                         _mm512_cvtepu8_epi16(_mm256_permutevar8x32_epi32(next, offsets)), across));
}

/// MixRowsEnlarged() eight pixels at a time, where the processor has the widest registers: eight pixels fall within
/// the nine texels from the first one's, and each picks its texel and the one after from two reads of eight.
int MixRowsSixteen(const RowMix& mix, Pixel* upperOut, Pixel* lowerOut, int count) {
    const Pixel* const upper = mix.upper;
    const Pixel* const lower = mix.lower;
    const int64_t xStep = mix.xStep;
    const int width = mix.width;
    int64_t fineX = mix.fineX;
    const __m256i steps =
        _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(static_cast<int>(xStep)));
    // The lowest byte of each pixel's share, in each lane of 16 bits of the pixel.
    const __m512i spread = _mm512_set4_epi32(static_cast<int>(0x80088008), static_cast<int>(0x80088008),
                                             static_cast<int>(0x80008000), static_cast<int>(0x80008000));
    int i = 0;
    for (; i + 8 <= count; i += 8, fineX += 8 * xStep) {
        const auto first = static_cast<int>(fineX >> 16);
        if (first + 9 > width) break;
        // (fineX + k * step) past the whole texel of the first, in 65536ths of a texel.
        const __m256i rest = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(fineX & 65535)), steps);
        const __m256i offsets = _mm256_srai_epi32(rest, 16);
        const __m512i across = _mm512_shuffle_epi8(
            _mm512_cvtepu32_epi64(_mm256_and_si256(_mm256_srai_epi32(rest, 8), _mm256_set1_epi32(255))), spread);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(upperOut + i), MixedAlongEight(upper + first, offsets, across));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(lowerOut + i), MixedAlongEight(lower + first, offsets, across));
    }
    _mm256_zeroupper();
    return i;
}

/// SubpixelsOfEight() for sixteen coordinates.
[[gnu::always_inline]] inline __m512i SubpixelsOfSixteen(__m512 coordinates, float size) {
    // Each step rounded on its own, as in the narrower code, and never fused into one.
    constexpr int kNearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;
    const __m512 scaled = _mm512_add_round_ps(_mm512_mul_round_ps(coordinates, _mm512_set1_ps(size), kNearest),
                                              _mm512_set1_ps(0.5f), kNearest);
    const __m512 within = _mm512_min_ps(_mm512_max_ps(scaled, _mm512_set1_ps(-1e9f)), _mm512_set1_ps(1e9f));
    return _mm512_sub_epi32(_mm512_cvttps_epi32(_mm512_roundscale_ps(within, _MM_FROUND_TO_NEG_INF)),
                            _mm512_set1_epi32(128));
}

/// OffsetsOfFour() for eight pixels.
[[gnu::always_inline]] inline __m256 OffsetsOfEight(__m256i xs, double origin) {
    return _mm512_cvtpd_ps(
        _mm512_sub_pd(_mm512_add_pd(_mm512_cvtepi32_pd(xs), _mm512_set1_pd(0.5)), _mm512_set1_pd(origin)));
}

/// PlacesWide() sixteen at a time, where the processor has the widest registers: the arrays have room for a whole
/// number of sixteens.
void PlacesWidest(const PlacesAlong& places, int left, int count, int* across, int* down) {
    const int ends = 2 * ((count + kRun - 1) / kRun);
    const __m512i lastOne = _mm512_set1_epi32(count - 1);
    for (int i = 0; i < ends; i += 16) {
        const __m512i end = _mm512_add_epi32(_mm512_set1_epi32(i),
                                             _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
        const __m512i first = _mm512_slli_epi32(_mm512_srli_epi32(end, 1), 4);
        const __m512i last = _mm512_and_si512(end, _mm512_set1_epi32(1));
        const __m512i pixels = _mm512_add_epi32(
            _mm512_min_epi32(_mm512_add_epi32(first, _mm512_mullo_epi32(last, _mm512_set1_epi32(kRun - 1))), lastOne),
            _mm512_set1_epi32(left));
        const __m512 offset = _mm512_castpd_ps(_mm512_insertf64x4(
            _mm512_castps_pd(_mm512_castps256_ps512(OffsetsOfEight(_mm512_castsi512_si256(pixels), places.originX))),
            _mm256_castps_pd(OffsetsOfEight(_mm512_extracti64x4_epi64(pixels, 1), places.originX)), 1));
        // Each step rounded on its own, as in the narrower code, and never fused into one.
        constexpr int kNearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;
        const __m512 u = _mm512_add_round_ps(
            _mm512_add_round_ps(_mm512_set1_ps(places.u),
                                _mm512_mul_round_ps(_mm512_set1_ps(places.uPerX), offset, kNearest), kNearest),
            _mm512_set1_ps(places.uAlongY), kNearest);
        const __m512 v = _mm512_add_round_ps(
            _mm512_add_round_ps(_mm512_set1_ps(places.v),
                                _mm512_mul_round_ps(_mm512_set1_ps(places.vPerX), offset, kNearest), kNearest),
            _mm512_set1_ps(places.vAlongY), kNearest);
        _mm512_storeu_si512(across + i, SubpixelsOfSixteen(u, places.across));
        _mm512_storeu_si512(down + i,
                            SubpixelsOfSixteen(_mm512_sub_round_ps(_mm512_set1_ps(1), v, kNearest), places.down));
    }
    _mm256_zeroupper();
}

/// The widest first, and what it leaves four at a time.
int MixRowsWidest(const RowMix& mix, Pixel* upper, Pixel* lower, int count) {
    if (mix.xStep < 0 || mix.xStep > 65536) return MixRowsApart(mix, upper, lower, count);
    const int done = MixRowsSixteen(mix, upper, lower, count);
    const RowMix rest{mix.upper, mix.lower, mix.fineX + done * mix.xStep, mix.xStep, mix.down, mix.width};
    return done + MixRowsEnlarged(rest, upper + done, lower + done, count - done);
}

/// Sixteen pixels at once where the texture is enlarged along the row.
bool PickRunWidest(const RowPicks& run, Pixel* out) {
    if (run.xStep < 0 || run.xStep > 65536) return false;
    const int64_t column = NearestTexel(run.fineX);
    // Each pixel's place past the first texel's, as NearestOffsets() finds it.
    const __m512i rest =
        _mm512_add_epi32(_mm512_set1_epi32(static_cast<int>((run.fineX + 32768) & 65535)),
                         _mm512_mullo_epi32(_mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                                            _mm512_set1_epi32(static_cast<int>(run.xStep))));
    if (run.count == kRun && run.inside && column >= 0 && column + kRun <= run.width) {
        const __m512i texels = _mm512_loadu_si512(run.row + column);
        _mm512_storeu_si512(out, _mm512_permutexvar_epi32(_mm512_srai_epi32(rest, 16), texels));
        return true;
    }
    // At an edge of a texture that does not repeat, or at the end of the span: a place beyond the edge takes the
    // texel at the edge, and the run picks from the sixteen texels at or after its first one.
    if (run.repeat || run.width < kRun) return false;
    const int64_t from = std::clamp<int64_t>(column, 0, run.width - kRun);
    const __m512i offsets =
        _mm512_add_epi32(_mm512_srai_epi32(rest, 16), _mm512_set1_epi32(static_cast<int>(column - from)));
    const __m512i within = _mm512_min_epi32(_mm512_max_epi32(offsets, _mm512_set1_epi32(static_cast<int>(-from))),
                                            _mm512_set1_epi32(static_cast<int>(run.width - 1 - from)));
    const __m512i texels = _mm512_loadu_si512(run.row + from);
    _mm512_mask_storeu_epi32(out, static_cast<__mmask16>((1u << run.count) - 1),
                             _mm512_permutexvar_epi32(within, texels));
    return true;
}

}  // namespace

const Routines& Avx512Routines() {
    static constexpr Routines kAvx512 = LaneRoutines<Avx512>::Of(PainterWidth::Avx512, {.mixAlong = MixAlongAnyWide,
                                                                                        .pickAlong = PickAlongAnyWide,
                                                                                        .mixRows = MixRowsWidest,
                                                                                        .pickRun = PickRunWidest,
                                                                                        .places = PlacesWidest});
    return kAvx512;
}

}  // namespace adit::engine::painting

#endif
