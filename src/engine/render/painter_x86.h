#pragma once

#include <algorithm>
#include <array>
#include <cstdlib>

#include <immintrin.h>

#include "engine/render/painter_routines.h"

/// The sampler's routines in the instructions that AVX2 has, for the files of the widths that have them: each such
/// file compiles its own copy with its own instructions, so none of them has a name outside its file.
namespace adit::engine::painting {
namespace {

/// `from * (256 - share) + to * share`, rounded, in lanes of 16 bits, as `from * 256 + (to - from) * share`: in
/// those lanes the two come to the same, since neither ever reaches 65536.
[[gnu::always_inline]] inline __m256i MixLanes(__m256i from, __m256i to, __m256i share) {
    const __m256i step = _mm256_mullo_epi16(_mm256_sub_epi16(to, from), share);
    const __m256i sum = _mm256_add_epi16(_mm256_slli_epi16(from, 8), _mm256_add_epi16(step, _mm256_set1_epi16(128)));
    return _mm256_srli_epi16(sum, 8);
}

/// The texel in each of four columns of a row, and the texel after each, in lanes of 16 bits.
struct TexelPairs {
    __m256i left, right;
};

[[gnu::always_inline]] inline TexelPairs TexelsBeside(const Pixel* row, const std::array<int, 4>& columns) {
    const auto pairAt = [&](int k) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + columns[k])); };
    const __m128 first = _mm_castsi128_ps(_mm_unpacklo_epi64(pairAt(0), pairAt(1)));
    const __m128 second = _mm_castsi128_ps(_mm_unpacklo_epi64(pairAt(2), pairAt(3)));
    return {_mm256_cvtepu8_epi16(_mm_castps_si128(_mm_shuffle_ps(first, second, 0x88))),
            _mm256_cvtepu8_epi16(_mm_castps_si128(_mm_shuffle_ps(first, second, 0xdd)))};
}

/// Of the four texels from one, the one that each of four pixels picks and the one after it, in lanes of 16 bits.
/// `picks` has each byte's place for the lane of 16 bits that it goes to, with the top bit of the byte above set.
[[gnu::always_inline]] inline TexelPairs TexelsPicked(const Pixel* from, __m256i picks) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 1));
    return {_mm256_shuffle_epi8(_mm256_broadcastsi128_si256(here), picks),
            _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(next), picks)};
}

/// Four pixels mixed from their texels, `across` and `down` in lanes of 16 bits.
[[gnu::always_inline]] inline void MixFour(Pixel* out, const TexelPairs& upper, const TexelPairs& lower, __m256i across,
                                           __m256i down) {
    const __m256i mixed =
        MixLanes(MixLanes(upper.left, upper.right, across), MixLanes(lower.left, lower.right, across), down);
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(mixed, mixed), 0xd8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(packed));
}

/// Four pixels at a time.
[[gnu::always_inline]] inline void MixAlongWide(const RowMix& mix, Pixel* out, int count) {
    // Copies that the stores through `out` cannot be taken to change, so that they stay in registers.
    const Pixel* const upper = mix.upper;
    const Pixel* const lower = mix.lower;
    const int64_t xStep = mix.xStep;
    int64_t fineX = mix.fineX;
    const __m128i spread = _mm_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12);
    const __m256i down = _mm256_set1_epi16(static_cast<int16_t>(mix.down));
    int i = 0;
    for (; i + 4 <= count; i += 4, fineX += 4 * xStep) {
        std::array<int, 4> columns, shares;
        for (int k = 0; k < 4; ++k) {
            const auto place = static_cast<int>((fineX + k * xStep) >> 8);
            columns[k] = place >> 8;
            shares[k] = place & 255;
        }
        const __m256i across =
            _mm256_cvtepu8_epi16(_mm_shuffle_epi8(_mm_setr_epi32(shares[0], shares[1], shares[2], shares[3]), spread));
        MixFour(out + i, TexelsBeside(upper, columns), TexelsBeside(lower, columns), across, down);
    }
    // The compiler clears the upper halves of the registers before a return but not before this tail call, and the
    // code without AVX that runs next would carry them.
    _mm256_zeroupper();
    if (i == count) return;
    MixAlongNarrow({upper, lower, fineX, xStep, mix.down, mix.width}, out + i, count - i);
}

/// Where four pixels of an enlarged texture fall, a step apart from `fineX` in 65536ths of a texel: the first of the
/// five texels that they mix, which of those each picks with the one after it, as TexelsPicked() takes it, and each
/// one's share of the one after, in each lane of 16 bits of the pixel.
struct FourPlaces {
    int first;
    __m256i picks, across;
};

[[gnu::always_inline]] inline FourPlaces PlacesOfFour(int64_t fineX, __m128i steps) {
    // The lowest byte of each pixel's place, in each lane of 16 bits of the pixel.
    const __m256i shares = _mm256_setr_epi8(0, -128, 0, -128, 0, -128, 0, -128, 4, -128, 4, -128, 4, -128, 4, -128,  //
                                            8, -128, 8, -128, 8, -128, 8, -128, 12, -128, 12, -128, 12, -128, 12, -128);
    const auto first = static_cast<int>(fineX >> 16);
    // (fineX + k * step) >> 8, from the whole and the rest of fineX >> 8.
    const __m128i rest = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(fineX & 255)), steps);
    const __m128i places = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(fineX >> 8)), _mm_srai_epi32(rest, 8));
    const __m128i offsets = _mm_slli_epi32(_mm_sub_epi32(_mm_srai_epi32(places, 8), _mm_set1_epi32(first)), 2);
    const __m128i picks =
        _mm_add_epi32(_mm_mullo_epi32(offsets, _mm_set1_epi32(0x01010101)), _mm_set1_epi32(0x03020100));
    // Each byte that a pixel picks, with a byte of zeros above it.
    return {first, _mm256_or_si256(_mm256_cvtepu8_epi16(picks), _mm256_set1_epi16(-0x8000)),
            _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(places), shares)};
}

/// The steps of four pixels from the first, in 65536ths of a texel.
[[gnu::always_inline]] inline __m128i StepsOfFour(int64_t xStep) {
    const auto step = static_cast<int>(xStep);
    return _mm_setr_epi32(0, step, 2 * step, 3 * step);
}

/// Four pixels at a time for a texture that is enlarged, where four pixels fall within the five texels from the first
/// one's: two fours, one a texel on.
[[gnu::always_inline]] inline void MixAlongEnlarged(const RowMix& mix, Pixel* out, int count) {
    const Pixel* const upper = mix.upper;
    const Pixel* const lower = mix.lower;
    const int64_t xStep = mix.xStep;
    int64_t fineX = mix.fineX;
    const __m256i down = _mm256_set1_epi16(static_cast<int16_t>(mix.down));
    const __m128i steps = StepsOfFour(xStep);
    int i = 0;
    for (; i + 4 <= count && (fineX >> 16) + 4 < mix.width; i += 4, fineX += 4 * xStep) {
        const FourPlaces places = PlacesOfFour(fineX, steps);
        MixFour(out + i, TexelsPicked(upper + places.first, places.picks),
                TexelsPicked(lower + places.first, places.picks), places.across, down);
    }
    if (i == count) return;
    MixAlongWide({upper, lower, fineX, xStep, mix.down, mix.width}, out + i, count - i);
}

/// Four pixels of each row of texels mixed along, in lanes of 16 bits, packed to bytes and stored.
[[gnu::always_inline]] inline void StoreFour(Pixel* out, __m256i lanes) {
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(lanes, lanes), 0xd8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(packed));
}

/// MixAlongEnlarged() without the mix between the two rows: each row mixed along, into a row of its own. Answers how
/// many pixels it made, four at a time, while four pixels fall within the five texels from the first one's.
int MixRowsEnlarged(const RowMix& mix, Pixel* upperOut, Pixel* lowerOut, int count) {
    int64_t fineX = mix.fineX;
    const __m128i steps = StepsOfFour(mix.xStep);
    int i = 0;
    for (; i + 4 <= count && (fineX >> 16) + 4 < mix.width; i += 4, fineX += 4 * mix.xStep) {
        const FourPlaces places = PlacesOfFour(fineX, steps);
        const TexelPairs above = TexelsPicked(mix.upper + places.first, places.picks);
        const TexelPairs below = TexelsPicked(mix.lower + places.first, places.picks);
        StoreFour(upperOut + i, MixLanes(above.left, above.right, places.across));
        StoreFour(lowerOut + i, MixLanes(below.left, below.right, places.across));
    }
    _mm256_zeroupper();
    return i;
}

/// MixRowsEnlarged() for a texture made smaller along the row, or enlarged, or turned about: each pixel's texel and
/// the one after it are read from where they lie, four pixels at a time. Answers how many pixels it made.
int MixRowsApart(const RowMix& mix, Pixel* upperOut, Pixel* lowerOut, int count) {
    const __m128i spread = _mm_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12);
    int64_t fineX = mix.fineX;
    int i = 0;
    for (; i + 4 <= count; i += 4, fineX += 4 * mix.xStep) {
        std::array<int, 4> columns, shares;
        for (int k = 0; k < 4; ++k) {
            const auto place = static_cast<int>((fineX + k * mix.xStep) >> 8);
            columns[k] = place >> 8;
            shares[k] = place & 255;
        }
        const __m256i across =
            _mm256_cvtepu8_epi16(_mm_shuffle_epi8(_mm_setr_epi32(shares[0], shares[1], shares[2], shares[3]), spread));
        const TexelPairs above = TexelsBeside(mix.upper, columns), below = TexelsBeside(mix.lower, columns);
        StoreFour(upperOut + i, MixLanes(above.left, above.right, across));
        StoreFour(lowerOut + i, MixLanes(below.left, below.right, across));
    }
    _mm256_zeroupper();
    return i;
}

/// MixAlongEnlarged() or MixAlongWide(), as the step suits.
[[gnu::always_inline]] inline void MixAlongAnyWide(const RowMix& mix, Pixel* out, int count) {
    if (mix.xStep >= 0 && mix.xStep <= 65536) return MixAlongEnlarged(mix, out, count);
    MixAlongWide(mix, out, count);
}

/// Of eight places a step apart from `fine`, in 65536ths of a texel along one side of the texture, how many texels on
/// from that of the first each one's texel is.
[[gnu::always_inline]] inline __m256i NearestOffsets(int64_t fine, __m256i steps) {
    // The rest below the whole texel, with up to seven steps added, stays well inside 32 bits.
    return _mm256_srai_epi32(_mm256_add_epi32(_mm256_set1_epi32(static_cast<int>((fine + 32768) & 65535)), steps), 16);
}

/// Eight pixels at a time. Where the texture is enlarged along a row, eight pixels fall on the eight texels from the
/// first one's, and are picked from one read of them; otherwise each is read on its own.
[[gnu::always_inline]] inline void PickAlongAnyWide(const NearestPicks& picks, Pixel* out, int count) {
    // With more whole texels in a step, seven steps would not fit in 32 bits.
    constexpr int64_t kLargestStep = int64_t{1} << 26;
    int64_t fineX = picks.fineX, fineY = picks.fineY;
    int i = 0;
    if (std::abs(picks.xStep) < kLargestStep && std::abs(picks.yStep) < kLargestStep) {
        const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        const __m256i xSteps = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int>(picks.xStep)));
        const __m256i ySteps = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int>(picks.yStep)));
        const bool enlarged = picks.yStep == 0 && picks.xStep >= 0 && picks.xStep <= 65536;
        const int64_t maxColumn = picks.width - 1, maxRow = picks.height - 1;
        for (; i + 8 <= count; i += 8, fineX += 8 * picks.xStep, fineY += 8 * picks.yStep) {
            const int64_t column = NearestTexel(fineX), row = NearestTexel(fineY);
            const Pixel* const texels = picks.texels + row * picks.width + column;
            __m256i eight;
            if (enlarged && column >= 0 && column + 8 <= picks.width && row >= 0 && row <= maxRow) {
                eight = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels)),
                                                    NearestOffsets(fineX, xSteps));
            } else {
                std::array<int, 8> columns, rows;
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(columns.data()), NearestOffsets(fineX, xSteps));
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(rows.data()), NearestOffsets(fineY, ySteps));
                const auto at = [&](int k) {
                    const int64_t x = std::clamp(column + columns[k], int64_t{0}, maxColumn);
                    const int64_t y = std::clamp(row + rows[k], int64_t{0}, maxRow);
                    return std::bit_cast<int>(picks.texels[y * picks.width + x]);
                };
                eight = _mm256_setr_epi32(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7));
            }
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), eight);
        }
    }
    _mm256_zeroupper();
    if (i < count)
        PickAlongNarrow({picks.texels, picks.width, picks.height, fineX, fineY, picks.xStep, picks.yStep}, out + i,
                        count - i);
}

/// Sampler::Subpixel() for eight coordinates along a side of `size` 256ths of a texel.
[[gnu::always_inline]] inline __m256i SubpixelsOfEight(__m256 coordinates, float size) {
    const __m256 scaled = _mm256_add_ps(_mm256_mul_ps(coordinates, _mm256_set1_ps(size)), _mm256_set1_ps(0.5f));
    // As Within() does: what is not a number comes to the lowest.
    const __m256 within = _mm256_min_ps(_mm256_max_ps(scaled, _mm256_set1_ps(-1e9f)), _mm256_set1_ps(1e9f));
    return _mm256_sub_epi32(_mm256_cvttps_epi32(_mm256_floor_ps(within)), _mm256_set1_epi32(128));
}

/// `x + 0.5 - origin` for four pixels, as floats.
[[gnu::always_inline]] inline __m128 OffsetsOfFour(__m128i xs, double origin) {
    return _mm256_cvtpd_ps(
        _mm256_sub_pd(_mm256_add_pd(_mm256_cvtepi32_pd(xs), _mm256_set1_pd(0.5)), _mm256_set1_pd(origin)));
}

}  // namespace
}  // namespace adit::engine::painting
