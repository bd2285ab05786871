#include "toolkit/raster/ScaleKernels.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#ifdef FB_SCALER_X86
#include <immintrin.h>
#endif

namespace Raster::Scaler {

#ifdef FB_SCALER_X86
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

namespace {

std::uint16_t MulHigh(std::uint32_t value, std::uint32_t weight) {
    return static_cast<std::uint16_t>(value * weight >> 16);
}

// BlendDown filters `Taps` source rows, `count` bytes each, into a row of 8.8 fixed-point
// channels, or adds them to it. BlendAcross filters such a row across: destination pixel x reads
// 2 * `pairs` consecutive pixels from value `offsets[x]` on, with 8 * `pairs` weights spread over
// the channels, and rounds to 8 bits; FixedPairs > 0 unrolls the pairs.
//
// On x86 the pass down has an AVX2 form, taken when the processor has it, and the pass across an
// SSE2 form, which every x86-64 processor has. They compute the same integers as the plain forms,
// only many channels at a time; the plain pass down is also what compilers vectorise elsewhere.
//
// BlendDownToBytes is the same pass ending a row: it adds to `partial` if asked and writes the
// sums rounded to bytes, so that the pass across on bytes needs no rounding step of its own.
template <int Taps, bool Add, typename Out>
void BlendDownPlain(const std::uint8_t* const* rows, const std::uint16_t* weights, int count,
                    const std::uint16_t* partial, Out* out) {
    // Local copies, which the stores cannot be thought to change, stay in registers.
    const std::uint8_t* sourceRows[Taps];
    std::uint16_t rowWeights[Taps];
    for (int k = 0; k < Taps; ++k) {
        sourceRows[k] = rows[k];
        rowWeights[k] = weights[k];
    }
    for (int i = 0; i < count; ++i) {
        std::uint16_t sum = Add ? partial[i] : 0;
        for (int k = 0; k < Taps; ++k)
            sum += MulHigh(std::uint32_t{sourceRows[k][i]} << 8, rowWeights[k]);
        if constexpr (sizeof(Out) == 1)
            out[i] = static_cast<Out>((sum + (1 << 7)) >> 8);
        else
            out[i] = sum;
    }
}

template <int Taps, bool Add>
void BlendDown(const std::uint8_t* const* rows, const std::uint16_t* weights, int count,
               std::uint16_t* out) {
    BlendDownPlain<Taps, Add>(rows, weights, count, out, out);
}

template <int Taps, bool Add>
void BlendDownToBytes(const std::uint8_t* const* rows, const std::uint16_t* weights, int count,
                      const std::uint16_t* partial, std::uint8_t* out) {
    BlendDownPlain<Taps, Add>(rows, weights, count, partial, out);
}

#ifdef FB_SCALER_X86

// Thirty-two columns of the pass down from column i on, as 8.8 sums: `low` holds columns 0-7 and
// 16-23, `high` 8-15 and 24-31, as unpacking works within 128-bit lanes.
template <int Taps>
__attribute__((target("avx2"))) inline void SumDownAvx2(const std::uint8_t* const* rows,
                                                        const __m256i* weights, int i, __m256i& low,
                                                        __m256i& high) {
    const __m256i zero = _mm256_setzero_si256();
    for (int k = 0; k < Taps; ++k) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[k] + i));
        // A zero byte below each byte makes it an 8.8 value.
        low = _mm256_add_epi16(low,
                               _mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, bytes), weights[k]));
        high = _mm256_add_epi16(high,
                                _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, bytes), weights[k]));
    }
}

// Partial sums in the order SumDownAvx2 keeps them, and back.
__attribute__((target("avx2"))) inline void LoadSumsAvx2(const std::uint16_t* partial, __m256i& low,
                                                         __m256i& high) {
    const auto* from = reinterpret_cast<const __m256i*>(partial);
    const __m256i first = _mm256_loadu_si256(from);
    const __m256i second = _mm256_loadu_si256(from + 1);
    low = _mm256_permute2x128_si256(first, second, 0x20);
    high = _mm256_permute2x128_si256(first, second, 0x31);
}

// Both the pass down and the same ending in bytes, as BlendDownPlain.
template <int Taps, bool Add, typename Out>
__attribute__((target("avx2"))) void BlendDownVectors(const std::uint8_t* const* rows,
                                                      const std::uint16_t* weights, int count,
                                                      const std::uint16_t* partial, Out* out) {
    const std::uint8_t* sourceRows[Taps];
    __m256i rowWeights[Taps];
    for (int k = 0; k < Taps; ++k) {
        sourceRows[k] = rows[k];
        rowWeights[k] = _mm256_set1_epi16(static_cast<short>(weights[k]));
    }
    int i = 0;
    for (; i + 32 <= count; i += 32) {
        __m256i low = _mm256_setzero_si256();
        __m256i high = _mm256_setzero_si256();
        if constexpr (Add) LoadSumsAvx2(partial + i, low, high);
        SumDownAvx2<Taps>(sourceRows, rowWeights, i, low, high);
        if constexpr (sizeof(Out) == 1) {
            // Packing works within lanes too, which puts the columns back in order.
            const __m256i half = _mm256_set1_epi16(1 << 7);
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(out + i),
                _mm256_packus_epi16(_mm256_srli_epi16(_mm256_add_epi16(low, half), 8),
                                    _mm256_srli_epi16(_mm256_add_epi16(high, half), 8)));
        } else {
            auto* target = reinterpret_cast<__m256i*>(out + i);
            _mm256_storeu_si256(target, _mm256_permute2x128_si256(low, high, 0x20));
            _mm256_storeu_si256(target + 1, _mm256_permute2x128_si256(low, high, 0x31));
        }
    }
    for (int k = 0; k < Taps; ++k)
        sourceRows[k] += i;
    BlendDownPlain<Taps, Add>(sourceRows, weights, count - i, partial + i, out + i);
}

template <int Taps, bool Add>
__attribute__((target("avx2"))) void BlendDownAvx2(const std::uint8_t* const* rows,
                                                   const std::uint16_t* weights, int count,
                                                   std::uint16_t* out) {
    BlendDownVectors<Taps, Add>(rows, weights, count, out, out);
}

template <int Taps, bool Add>
__attribute__((target("avx2"))) void
BlendDownToBytesAvx2(const std::uint8_t* const* rows, const std::uint16_t* weights, int count,
                     const std::uint16_t* partial, std::uint8_t* out) {
    BlendDownVectors<Taps, Add>(rows, weights, count, partial, out);
}

// The sums of the four channels of destination pixel x, each tap's half still apart.
inline __m128i TapSums(const std::uint16_t* row, const std::size_t* offsets,
                       const std::uint16_t* weights, int pairs, int x) {
    const auto* p = reinterpret_cast<const __m128i*>(row + offsets[x]);
    const auto* w = reinterpret_cast<const __m128i*>(weights + 8 * pairs * x);
    __m128i sum = _mm_mulhi_epu16(_mm_loadu_si128(p), _mm_loadu_si128(w));
    for (int k = 1; k < pairs; ++k)
        sum = _mm_add_epi16(sum, _mm_mulhi_epu16(_mm_loadu_si128(p + k), _mm_loadu_si128(w + k)));
    return sum;
}

// Two destination pixels, rounded, in 16-bit lanes.
inline __m128i TwoPixels(__m128i first, __m128i second) {
    const __m128i sums =
        _mm_add_epi16(_mm_unpacklo_epi64(first, second), _mm_unpackhi_epi64(first, second));
    return _mm_srli_epi16(_mm_add_epi16(sums, _mm_set1_epi16(1 << 7)), 8);
}

template <int FixedPairs>
void BlendAcross(const std::uint16_t* row, const std::size_t* offsets, const std::uint16_t* weights,
                 int pairs, int width, std::uint8_t* out) {
    if constexpr (FixedPairs > 0) pairs = FixedPairs;
    auto sums = [&](int x) { return TapSums(row, offsets, weights, pairs, x); };
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i bytes =
            _mm_packus_epi16(TwoPixels(sums(x), sums(x + 1)), TwoPixels(sums(x + 2), sums(x + 3)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), bytes);
    }
    for (; x < width; ++x) {
        const __m128i pixel = TwoPixels(sums(x), _mm_setzero_si128());
        const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(pixel, pixel));
        std::memcpy(out + 4 * x, &bytes, 4);
    }
}

#else

template <int FixedPairs>
void BlendAcross(const std::uint16_t* row, const std::size_t* offsets, const std::uint16_t* weights,
                 int pairs, int width, std::uint8_t* out) {
    if constexpr (FixedPairs > 0) pairs = FixedPairs;
    const int values = 8 * pairs;
    for (int x = 0; x < width; ++x, weights += values, out += 4) {
        const std::uint16_t* pixels = row + offsets[x];
        std::uint16_t sums[4] = {1 << 7, 1 << 7, 1 << 7, 1 << 7};
        for (int i = 0; i < values; ++i)
            sums[i % 4] += MulHigh(pixels[i], weights[i]);
        for (int c = 0; c < 4; ++c)
            out[c] = static_cast<std::uint8_t>(sums[c] >> 8);
    }
}

#endif

constexpr DownKernels PlainDown = {
    {nullptr, BlendDown<1, false>, BlendDown<2, false>, BlendDown<3, false>, BlendDown<4, false>,
     BlendDown<5, false>, BlendDown<6, false>},
    {nullptr, BlendDown<1, true>, BlendDown<2, true>, BlendDown<3, true>, BlendDown<4, true>,
     BlendDown<5, true>, BlendDown<6, true>},
    {nullptr, BlendDownToBytes<1, false>, BlendDownToBytes<2, false>, BlendDownToBytes<3, false>,
     BlendDownToBytes<4, false>, BlendDownToBytes<5, false>, BlendDownToBytes<6, false>},
    {nullptr, BlendDownToBytes<1, true>, BlendDownToBytes<2, true>, BlendDownToBytes<3, true>,
     BlendDownToBytes<4, true>, BlendDownToBytes<5, true>, BlendDownToBytes<6, true>}};

#ifdef FB_SCALER_X86
constexpr DownKernels Avx2Down = {
    {nullptr, BlendDownAvx2<1, false>, BlendDownAvx2<2, false>, BlendDownAvx2<3, false>,
     BlendDownAvx2<4, false>, BlendDownAvx2<5, false>, BlendDownAvx2<6, false>},
    {nullptr, BlendDownAvx2<1, true>, BlendDownAvx2<2, true>, BlendDownAvx2<3, true>,
     BlendDownAvx2<4, true>, BlendDownAvx2<5, true>, BlendDownAvx2<6, true>},
    {nullptr, BlendDownToBytesAvx2<1, false>, BlendDownToBytesAvx2<2, false>,
     BlendDownToBytesAvx2<3, false>, BlendDownToBytesAvx2<4, false>, BlendDownToBytesAvx2<5, false>,
     BlendDownToBytesAvx2<6, false>},
    {nullptr, BlendDownToBytesAvx2<1, true>, BlendDownToBytesAvx2<2, true>,
     BlendDownToBytesAvx2<3, true>, BlendDownToBytesAvx2<4, true>, BlendDownToBytesAvx2<5, true>,
     BlendDownToBytesAvx2<6, true>}};
#endif

// `weights` holds each pair's two weights, the last one's second zero for an odd number of taps.
template <int Taps>
void DownInPairsPlain(const std::uint8_t* const* rows, const std::int8_t* weights, int count,
                      std::uint8_t* out) {
    for (int i = 0; i < count; ++i) {
        int sum = BlendTotal / 2;
        for (int k = 0; k < Taps; ++k)
            sum += rows[k][i] * weights[k];
        out[i] = static_cast<std::uint8_t>(sum / BlendTotal);
    }
}

#ifdef FB_SCALER_X86
template <int Taps>
__attribute__((target("avx2"))) void DownInPairsAvx2(const std::uint8_t* const* rows,
                                                     const std::int8_t* weights, int count,
                                                     std::uint8_t* out) {
    constexpr int Pairs = (Taps + 1) / 2;
    const std::uint8_t* sourceRows[Taps];
    for (int k = 0; k < Taps; ++k)
        sourceRows[k] = rows[k];
    __m256i pairWeights[Pairs];
    for (int p = 0; p < Pairs; ++p)
        pairWeights[p] = _mm256_set1_epi16(static_cast<short>(
            static_cast<std::uint8_t>(weights[2 * p]) | weights[2 * p + 1] << 8));
    if (count < 32) return DownInPairsPlain<Taps>(rows, weights, count, out);
    // The last step ends at the last column, going over some of the step before it again.
    for (int step = 0; step < count; step += 32) {
        const int i = std::min(step, count - 32);
        __m256i loaded[2 * Pairs];
        for (int k = 0; k < 2 * Pairs; ++k)
            loaded[k] =
                k < Taps ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sourceRows[k] + i))
                         : _mm256_setzero_si256();
        // As in the pass down on 8.8 values, `low` holds columns 0-7 and 16-23, `high` the
        // others, which packing puts back in order.
        __m256i low = _mm256_setzero_si256();
        __m256i high = _mm256_setzero_si256();
        for (int p = 0; p < Pairs; ++p) {
            const __m256i first = loaded[2 * p];
            const __m256i second = loaded[2 * p + 1];
            low = _mm256_add_epi16(
                low, _mm256_maddubs_epi16(_mm256_unpacklo_epi8(first, second), pairWeights[p]));
            high = _mm256_add_epi16(
                high, _mm256_maddubs_epi16(_mm256_unpackhi_epi8(first, second), pairWeights[p]));
        }
        // (sum + 32) >> 6 in one step: (sum * 512 + 2^14) >> 15.
        const __m256i round = _mm256_set1_epi16(512);
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(out + i),
            _mm256_packus_epi16(_mm256_mulhrs_epi16(low, round), _mm256_mulhrs_epi16(high, round)));
    }
}
#endif

void BlendPairsPlain(const std::uint8_t* row, const std::size_t* offsets,
                     const std::int8_t* weights, int width, std::uint8_t* out) {
    for (int x = 0; x < width; ++x, weights += 8, out += 4) {
        const std::uint8_t* pixels = row + offsets[x];
        for (int c = 0; c < Channels; ++c)
            out[c] = static_cast<std::uint8_t>(
                (pixels[c] * weights[2 * c] + pixels[c + 4] * weights[2 * c + 1] + BlendTotal / 2) /
                BlendTotal);
    }
}

#ifdef FB_SCALER_X86
// Two destination pixels in 16-bit lanes: each pair of neighbours loaded as eight bytes, its
// channels put side by side, and each side-by-side pair multiplied by its weights and added in one
// step.
__attribute__((target("avx2"))) inline __m128i
BlendTwo(const std::uint8_t* row, const std::size_t* offsets, const std::int8_t* weights, int x) {
    const __m128i sideBySide = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + offsets[x]));
    const __m128i pairs = _mm_castpd_si128(_mm_loadh_pd(
        _mm_castsi128_pd(first), reinterpret_cast<const double*>(row + offsets[x + 1])));
    const __m128i sums =
        _mm_maddubs_epi16(_mm_shuffle_epi8(pairs, sideBySide),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + 8 * x)));
    // (sums + 32) >> 6 in one step: (sums * 512 + 2^14) >> 15.
    return _mm_mulhrs_epi16(sums, _mm_set1_epi16(512));
}

__attribute__((target("avx2"))) void BlendPairsAvx2(const std::uint8_t* row,
                                                    const std::size_t* offsets,
                                                    const std::int8_t* weights, int width,
                                                    std::uint8_t* out) {
    int x = 0;
    for (; x + 4 <= width; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x),
                         _mm_packus_epi16(BlendTwo(row, offsets, weights, x),
                                          BlendTwo(row, offsets, weights, x + 2)));
    BlendPairsPlain(row, offsets + x, weights + 8 * x, width - x, out + 4 * x);
}
#endif

} // namespace

const DownKernels& DownKernelsForThisProcessor() {
#ifdef FB_SCALER_X86
    if (HasAvx2()) return Avx2Down;
#endif
    return PlainDown;
}

void FilterDown(const DownKernels& kernels, const std::uint8_t* const* rows,
                const std::uint16_t* weights, int taps, int count, std::uint16_t* out) {
    for (int k = 0; k < taps; k += MostTapsDown) {
        const int chunk = std::min(MostTapsDown, taps - k);
        (k == 0 ? kernels.Set : kernels.Add)[chunk](rows + k, weights + k, count, out);
    }
}

void FilterDownToBytes(const DownKernels& kernels, const std::uint8_t* const* rows,
                       const std::uint16_t* weights, int taps, int count, std::uint16_t* partial,
                       std::uint8_t* out) {
    const int last = (taps - 1) / MostTapsDown * MostTapsDown;
    if (last > 0) FilterDown(kernels, rows, weights, last, count, partial);
    (last == 0 ? kernels.SetToBytes : kernels.AddToBytes)[taps - last](rows + last, weights + last,
                                                                       count, partial, out);
}

// Indexed by pairs of taps, the general loop at 0: one pair when enlarging, up to three when
// shrinking by up to 5x; past that each pixel reads so many that the loop costs little.
constexpr AcrossKernel AcrossKernels[] = {BlendAcross<0>, BlendAcross<1>, BlendAcross<2>,
                                          BlendAcross<3>};

AcrossKernel AcrossKernelFor(int pairs) {
    return AcrossKernels[pairs < static_cast<int>(std::size(AcrossKernels)) ? pairs : 0];
}

AcrossTable AcrossTableFor(const AxisFilter& filter) {
    AcrossTable table;
    table.Pairs = (filter.Taps + 1) / 2;
    const std::size_t width = filter.First.size();
    table.Offsets.resize(width);
    table.Weights.assign(width * 8 * table.Pairs, 0);
    for (std::size_t x = 0; x < width; ++x) {
        table.Offsets[x] = static_cast<std::size_t>(filter.First[x]) * Channels;
        for (int t = 0; t < filter.Taps; ++t)
            for (int c = 0; c < Channels; ++c)
                table.Weights[(x * 2 * table.Pairs + t) * Channels + c] =
                    filter.Weights[x * filter.Taps + t];
    }
    return table;
}

DownInPairsKernel DownInPairsKernelFor(int taps) {
    constexpr DownInPairsKernel Plain[] = {nullptr, DownInPairsPlain<1>, DownInPairsPlain<2>,
                                           DownInPairsPlain<3>};
#ifdef FB_SCALER_X86
    constexpr DownInPairsKernel Avx2[] = {nullptr, DownInPairsAvx2<1>, DownInPairsAvx2<2>,
                                          DownInPairsAvx2<3>};
    if (HasAvx2()) return Avx2[taps];
#endif
    return Plain[taps];
}

std::vector<std::int8_t> WeightsInPairs(const AxisFilter& filter) {
    const int padded = (filter.Taps + 1) / 2 * 2;
    const std::size_t size = filter.First.size();
    std::vector<std::int8_t> pairs(size * padded, 0);
    for (std::size_t x = 0; x < size; ++x) {
        std::uint32_t covered = 0;
        int assigned = 0;
        for (int k = 0; k < filter.Taps; ++k) {
            covered += filter.Weights[x * filter.Taps + k];
            const auto total =
                static_cast<int>((covered * BlendTotal + WeightTotal / 2) / WeightTotal);
            pairs[x * padded + k] = static_cast<std::int8_t>(total - assigned);
            assigned = total;
        }
    }
    return pairs;
}

BlendTable BlendTableFor(const AxisFilter& filter) {
    BlendTable table;
    const std::size_t width = filter.First.size();
    table.Offsets.resize(width);
    table.Weights.resize(width * 8);
    for (std::size_t x = 0; x < width; ++x) {
        table.Offsets[x] = static_cast<std::size_t>(filter.First[x]) * Channels;
        const auto next = static_cast<int>(
            (filter.Weights[2 * x + 1] * std::uint32_t{BlendTotal} + WeightTotal / 2) /
            WeightTotal);
        for (int c = 0; c < Channels; ++c) {
            table.Weights[8 * x + 2 * c] = static_cast<std::int8_t>(BlendTotal - next);
            table.Weights[8 * x + 2 * c + 1] = static_cast<std::int8_t>(next);
        }
    }
    return table;
}

BlendKernel BlendKernelForThisProcessor() {
#ifdef FB_SCALER_X86
    if (HasAvx2()) return BlendPairsAvx2;
#endif
    return BlendPairsPlain;
}

} // namespace Raster::Scaler
