#include "toolkit/raster/Scaler.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

// FB_SCALER_PLAIN builds the plain kernels only, for testing them on x86.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__) && !defined(FB_SCALER_PLAIN)
#include <immintrin.h>
#define FB_SCALER_X86
#endif

namespace Raster {
namespace {

#ifdef FB_SCALER_X86
// Asked of the processor once, for every kernel below that has a vector form.
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// Weights are 0.16 fixed point and applied by keeping the high half of a 16 x 16-bit product,
// one vector instruction for 8 or 16 channels. So that each weight fits 16 bits, the weights of a
// pixel add up to 0xFFFF instead of 1: results come out 2^-16 short, far below one level.
constexpr std::uint32_t WeightTotal = 0xFFFF;
// Where a pass works on bytes, two taps multiplied and added in one step, weights are 64ths.
constexpr int BlendTotal = 64;
constexpr int Channels = 4;

// One axis of the resize: for each destination pixel the first source pixel it reads and `Taps`
// weights summing to WeightTotal. Every destination pixel reads the same number of taps, padded
// with zero weights, so the loops need no per-pixel length.
struct AxisFilter {
    int Taps = 1;
    std::vector<int> First;
    std::vector<std::uint16_t> Weights;
};

AxisFilter IdentityFilter(int size) {
    AxisFilter filter;
    filter.First.resize(size);
    for (int i = 0; i < size; ++i)
        filter.First[i] = i;
    filter.Weights.assign(size, WeightTotal);
    return filter;
}

// Destination pixel d covers the source span [d*s/D, (d+1)*s/D); counted in units of 1/D both
// ends are integers, so every source pixel's coverage is exact. Rounding the running total of
// coverage, not each share, makes the weights add up to exactly WeightTotal.
AxisFilter AreaFilter(int sourceSize, int destinationSize) {
    const std::int64_t s = sourceSize;
    const std::int64_t d = destinationSize;
    AxisFilter filter;
    filter.Taps = static_cast<int>(std::min<std::int64_t>(s, (s + d - 1) / d + 1));
    filter.First.resize(destinationSize);
    filter.Weights.assign(static_cast<std::size_t>(destinationSize) * filter.Taps, 0);
    for (int x = 0; x < destinationSize; ++x) {
        const std::int64_t begin = x * s;
        const std::int64_t end = begin + s;
        const int firstCovered = static_cast<int>(begin / d);
        const int lastCovered = static_cast<int>((end - 1) / d);
        const int first = std::min(firstCovered, sourceSize - filter.Taps);
        filter.First[x] = first;
        std::uint16_t* weights = &filter.Weights[static_cast<std::size_t>(x) * filter.Taps];
        std::int64_t covered = 0;
        std::int64_t assigned = 0;
        for (int i = firstCovered; i <= lastCovered; ++i) {
            covered += std::min(end, (i + 1) * d) - std::max(begin, i * d);
            const std::int64_t total = (covered * WeightTotal + s / 2) / s;
            weights[i - first] = static_cast<std::uint16_t>(total - assigned);
            assigned = total;
        }
    }
    return filter;
}

// Pixel centres line up: the centre of destination pixel x lies at (x + 1/2) * s/D in the source,
// counted here in units of 1/(2D) from the centre of source pixel 0. Beyond the outer centres the
// edge pixel repeats.
AxisFilter BilinearFilter(int sourceSize, int destinationSize) {
    if (sourceSize == 1) {
        AxisFilter filter;
        filter.First.assign(destinationSize, 0);
        filter.Weights.assign(destinationSize, WeightTotal);
        return filter;
    }
    const std::int64_t s = sourceSize;
    const std::int64_t twoD = 2 * std::int64_t{destinationSize};
    AxisFilter filter;
    filter.Taps = 2;
    filter.First.resize(destinationSize);
    filter.Weights.resize(2 * static_cast<std::size_t>(destinationSize));
    for (int x = 0; x < destinationSize; ++x) {
        const std::int64_t position =
            std::clamp((2 * x + 1) * s - destinationSize, std::int64_t{0}, twoD * (s - 1));
        const int left = static_cast<int>(std::min(position / twoD, s - 2));
        const std::int64_t fraction = position - left * twoD;
        const auto right = static_cast<std::uint16_t>((fraction * WeightTotal + twoD / 2) / twoD);
        filter.First[x] = left;
        filter.Weights[2 * x] = static_cast<std::uint16_t>(WeightTotal - right);
        filter.Weights[2 * x + 1] = right;
    }
    return filter;
}

AxisFilter FilterFor(int sourceSize, int destinationSize) {
    if (destinationSize < sourceSize) return AreaFilter(sourceSize, destinationSize);
    if (destinationSize > sourceSize) return BilinearFilter(sourceSize, destinationSize);
    return IdentityFilter(sourceSize);
}

// A chroma axis of half the luma's resolution, filtered as if first doubled the way JPEG decoders
// do it (each luma position 3/4 of the nearer chroma sample and 1/4 of the next, the edge samples
// repeated) and then by the luma's own filter, `luma`: the colours come out as from decoded
// pixels.
AxisFilter ChromaFilter(int chromaSize, const AxisFilter& luma) {
    const auto destinationSize = static_cast<int>(luma.First.size());
    AxisFilter filter;
    filter.Taps = std::min(chromaSize, luma.Taps / 2 + 2);
    filter.First.resize(destinationSize);
    filter.Weights.assign(static_cast<std::size_t>(destinationSize) * filter.Taps, 0);
    std::vector<std::int64_t> quarters(static_cast<std::size_t>(filter.Taps) + 2);
    for (int x = 0; x < destinationSize; ++x) {
        const int lumaFirst = luma.First[x];
        const int first = std::clamp((lumaFirst - 1) / 2, 0, chromaSize - filter.Taps);
        std::fill(quarters.begin(), quarters.end(), 0);
        for (int k = 0; k < luma.Taps; ++k) {
            const std::int64_t w = luma.Weights[static_cast<std::size_t>(x) * luma.Taps + k];
            const int i = lumaFirst + k;
            const int nearer = std::min(i / 2, chromaSize - 1);
            const int other = std::clamp(i % 2 ? nearer + 1 : nearer - 1, 0, chromaSize - 1);
            quarters[static_cast<std::size_t>(nearer - first)] += 3 * w;
            quarters[static_cast<std::size_t>(other - first)] += w;
        }
        filter.First[x] = first;
        std::int64_t covered = 0;
        std::int64_t assigned = 0;
        for (int t = 0; t < filter.Taps; ++t) {
            covered += quarters[static_cast<std::size_t>(t)];
            const std::int64_t total = (covered + 2) / 4;
            filter.Weights[static_cast<std::size_t>(x) * filter.Taps + t] =
                static_cast<std::uint16_t>(total - assigned);
            assigned = total;
        }
    }
    return filter;
}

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
constexpr int MostTapsDown = 6;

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

using DownKernel = void (*)(const std::uint8_t* const*, const std::uint16_t*, int, std::uint16_t*);
using DownToBytesKernel = void (*)(const std::uint8_t* const*, const std::uint16_t*, int,
                                   const std::uint16_t*, std::uint8_t*);
using AcrossKernel = void (*)(const std::uint16_t*, const std::size_t*, const std::uint16_t*, int,
                              int, std::uint8_t*);

// The pass down's kernels by tap count, one set to start a row and one to add to it, each also
// ending in bytes: enlarging takes 2 taps and shrinking by up to 5x at most 6; more are taken 6 at
// a time.
struct DownKernels {
    DownKernel Set[MostTapsDown + 1];
    DownKernel Add[MostTapsDown + 1];
    DownToBytesKernel SetToBytes[MostTapsDown + 1];
    DownToBytesKernel AddToBytes[MostTapsDown + 1];
};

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

// The same into bytes, the sums of all but the last chunk of taps kept in `partial`.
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

// The pass across as its kernel reads it: where each destination pixel's source pixels start,
// in 16-bit values, and its weights spread over the four channels in the order those values lie
// in memory, padded with zero weights to a whole number of pairs.
struct AcrossTable {
    int Pairs = 1;
    std::vector<std::size_t> Offsets;
    std::vector<std::uint16_t> Weights;
};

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

const std::uint8_t* BytesOf(const std::uint32_t* row) {
    return reinterpret_cast<const std::uint8_t*>(row);
}

// Down to bytes in one step per pair of taps: the two rows' bytes side by side, each pair
// multiplied by its two weights in 64ths and added, as the passes across on bytes do. A long
// filter's weights would lose too much to 64ths, so this takes up to three taps, shrinking by up
// to 2x, which is what an enlarging picture's rows need unless the window is much wider than tall.
constexpr int MostTapsInPairs = 3;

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

using DownInPairsKernel = void (*)(const std::uint8_t* const*, const std::int8_t*, int,
                                   std::uint8_t*);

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

// A filter's weights in 64ths, `Taps` rounded up to pairs for each destination pixel; rounding the
// running total keeps each pixel's sum at exactly 64.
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

// One plane filtered down to a destination row, as 8.8 fixed-point samples of the plane's own
// columns [first, end); the others are zero.
class PlaneRows {
public:
    PlaneRows(const Plane& plane, AxisFilter down, int first, int end)
        : FPlane(plane), FDown(std::move(down)), FFirst(first), FEnd(end),
          FRow(static_cast<std::size_t>(plane.Width) + 1, 0), FWindow(FDown.Taps) {
        if (FDown.Taps <= MostTapsInPairs) {
            FPairs = WeightsInPairs(FDown);
            FInPairs = DownInPairsKernelFor(FDown.Taps);
        }
    }

    const std::uint16_t* Row(const DownKernels& kernels, int y) {
        for (int k = 0; k < FDown.Taps; ++k)
            FWindow[k] = FPlane.Row(FDown.First[y] + k) + FFirst;
        FilterDown(kernels, FWindow.data(),
                   &FDown.Weights[static_cast<std::size_t>(y) * FDown.Taps], FDown.Taps,
                   FEnd - FFirst, FRow.data() + FFirst);
        return FRow.data();
    }

    // The same as bytes, at the same columns of `out`: in pairs of taps where the filter is short.
    void RowBytes(const DownKernels& kernels, int y, std::uint8_t* out) {
        for (int k = 0; k < FDown.Taps; ++k)
            FWindow[k] = FPlane.Row(FDown.First[y] + k) + FFirst;
        if (FInPairs)
            return FInPairs(FWindow.data(),
                            &FPairs[static_cast<std::size_t>(y) * ((FDown.Taps + 1) / 2 * 2)],
                            FEnd - FFirst, out + FFirst);
        FilterDownToBytes(kernels, FWindow.data(),
                          &FDown.Weights[static_cast<std::size_t>(y) * FDown.Taps], FDown.Taps,
                          FEnd - FFirst, FRow.data() + FFirst, out + FFirst);
    }

private:
    const Plane& FPlane;
    AxisFilter FDown;
    int FFirst;
    int FEnd;
    std::vector<std::uint16_t> FRow;
    std::vector<const std::uint8_t*> FWindow;
    std::vector<std::int8_t> FPairs;
    DownInPairsKernel FInPairs = nullptr;
};

// JFIF's YCbCr to RGB, in 16-bit steps that vector code takes eight or sixteen samples at a time,
// and the same steps one sample at a time for the edges and where there is no vector form. The
// samples are taken to 8.7 fixed point, so that they and the centred chroma fit signed 16 bits;
// each factor is 1 plus or just its fraction, in 0.15 fixed point, multiplied with rounding.
namespace Ycc16 {
constexpr int Top = 255 << 7;
constexpr std::int16_t RedFromCr = 13173;   // 1.402 - 1
constexpr std::int16_t GreenFromCb = 11277; // 0.344136
constexpr std::int16_t GreenFromCr = 23401; // 0.714136
constexpr std::int16_t BlueFromCb = 25297;  // 1.772 - 1

inline int Saturated(int value) {
    return std::clamp(value, -32768, 32767);
}
inline int RoundedProduct(int sample, int factor) {
    return (sample * factor + (1 << 14)) >> 15;
}
// Chroma at luma column i from a row of `width` 8.8 samples, doubled as JPEG decoders do: about
// 3/4 of the nearer sample and 1/4 of the next one on the column's side, the edge samples
// repeated; taken as the average of the nearer one and the average of both.
inline int DoubledAt(const std::uint16_t* row, int width, int i) {
    const int nearer = row[std::min(i / 2, width - 1)];
    const int other = row[std::clamp(i % 2 ? i / 2 + 1 : i / 2 - 1, 0, width - 1)];
    return (nearer + ((nearer + other + 1) >> 1) + 1) >> 1;
}
inline int Centred(int chroma) {
    return (chroma - (128 << 8)) >> 1;
}
// A channel as an 8.8 sample, or rounded to a byte.
template <typename Sample>
Sample Level(int value) {
    const int clamped = std::clamp(value, 0, Top);
    if constexpr (sizeof(Sample) == 1)
        return static_cast<Sample>((clamped + (1 << 6)) >> 7);
    else
        return static_cast<Sample>(clamped << 1);
}
} // namespace Ycc16

// Into the four channels of opaque pixels in the memory order of a pixel word, as 8.8 samples or
// as bytes, luma columns [first, end); the chroma rows are at half resolution, `chromaWidth`
// samples.
// One pixel from luma in 8.7 fixed point and centred chroma.
template <typename Sample>
void StorePixel(int y, int b, int r, Sample* pixel) {
    using namespace Ycc16;
    constexpr bool Little = std::endian::native == std::endian::little;
    const int red7 = Saturated(y + r + RoundedProduct(r, RedFromCr));
    const int green7 =
        Saturated(y - (RoundedProduct(b, GreenFromCb) + RoundedProduct(r, GreenFromCr)));
    const int blue7 = Saturated(y + b + RoundedProduct(b, BlueFromCb));
    pixel[Little ? 0 : 3] = Level<Sample>(blue7);
    pixel[Little ? 1 : 2] = Level<Sample>(green7);
    pixel[Little ? 2 : 1] = Level<Sample>(red7);
    pixel[Little ? 3 : 0] = Level<Sample>(Top);
}

template <typename Sample>
void ConvertPlain(const std::uint16_t* luma, const std::uint16_t* blue, const std::uint16_t* red,
                  int chromaWidth, int first, int end, Sample* channels) {
    using namespace Ycc16;
    for (int i = first; i < end; ++i)
        StorePixel(luma[i] >> 1, Centred(DoubledAt(blue, chromaWidth, i)),
                   Centred(DoubledAt(red, chromaWidth, i)),
                   channels + static_cast<std::ptrdiff_t>(i) * Channels);
}

#ifdef FB_SCALER_X86
// DoubledAt for the sixteen luma columns from even `i` on, whose chroma samples i/2 - 1 to
// i/2 + 8 all lie inside the row.
__attribute__((target("avx2"))) inline __m256i DoubledAvx2(const std::uint16_t* row, int i) {
    auto at = [row](int j) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + j)); };
    const int j = i / 2;
    const __m128i nearer = at(j);
    const __m128i before = at(j - 1);
    const __m128i after = at(j + 1);
    const __m256i nearers =
        _mm256_set_m128i(_mm_unpackhi_epi16(nearer, nearer), _mm_unpacklo_epi16(nearer, nearer));
    const __m256i others =
        _mm256_set_m128i(_mm_unpackhi_epi16(before, after), _mm_unpacklo_epi16(before, after));
    return _mm256_avg_epu16(nearers, _mm256_avg_epu16(nearers, others));
}

__attribute__((target("avx2"))) inline __m256i CentredAvx2(__m256i chroma) {
    return _mm256_srai_epi16(_mm256_xor_si256(chroma, _mm256_set1_epi16(-0x8000)), 1);
}

template <typename Sample>
__attribute__((target("avx2"))) inline __m256i LevelAvx2(__m256i value) {
    const __m256i clamped = _mm256_min_epi16(_mm256_max_epi16(value, _mm256_setzero_si256()),
                                             _mm256_set1_epi16(Ycc16::Top));
    if constexpr (sizeof(Sample) == 1)
        return _mm256_mulhrs_epi16(clamped, _mm256_set1_epi16(256)); // (clamped + 64) >> 7
    else
        return _mm256_slli_epi16(clamped, 1);
}

// Sixteen pixels from luma in 8.7 fixed point and centred chroma, the same integers as
// StorePixel; x86 is little-endian.
template <typename Sample>
__attribute__((target("avx2"))) inline void StoreColoursAvx2(__m256i y, __m256i b, __m256i r,
                                                             Sample* channels) {
    using namespace Ycc16;
    const __m256i alpha = LevelAvx2<Sample>(_mm256_set1_epi16(Top));
    const __m256i red7 = LevelAvx2<Sample>(_mm256_adds_epi16(
        y, _mm256_add_epi16(r, _mm256_mulhrs_epi16(r, _mm256_set1_epi16(RedFromCr)))));
    const __m256i green7 = LevelAvx2<Sample>(_mm256_subs_epi16(
        y, _mm256_add_epi16(_mm256_mulhrs_epi16(b, _mm256_set1_epi16(GreenFromCb)),
                            _mm256_mulhrs_epi16(r, _mm256_set1_epi16(GreenFromCr)))));
    const __m256i blue7 = LevelAvx2<Sample>(_mm256_adds_epi16(
        y, _mm256_add_epi16(b, _mm256_mulhrs_epi16(b, _mm256_set1_epi16(BlueFromCb)))));
    if constexpr (sizeof(Sample) == 1) {
        // Blue and green, red and alpha paired in 16-bit lanes, then interleaved within each
        // 128-bit half: pixels 0-3 and 8-11, 4-7 and 12-15.
        const __m256i bg = _mm256_or_si256(blue7, _mm256_slli_epi16(green7, 8));
        const __m256i ra = _mm256_or_si256(red7, _mm256_slli_epi16(alpha, 8));
        const __m256i low = _mm256_unpacklo_epi16(bg, ra);
        const __m256i high = _mm256_unpackhi_epi16(bg, ra);
        auto* out = reinterpret_cast<__m256i*>(channels);
        _mm256_storeu_si256(out, _mm256_permute2x128_si256(low, high, 0x20));
        _mm256_storeu_si256(out + 1, _mm256_permute2x128_si256(low, high, 0x31));
        return;
    }
    // Interleaved within each 128-bit half: pixels 0-1 and 8-9, 2-3 and 10-11, and so on.
    const __m256i bgLow = _mm256_unpacklo_epi16(blue7, green7);
    const __m256i bgHigh = _mm256_unpackhi_epi16(blue7, green7);
    const __m256i raLow = _mm256_unpacklo_epi16(red7, alpha);
    const __m256i raHigh = _mm256_unpackhi_epi16(red7, alpha);
    const __m256i p0 = _mm256_unpacklo_epi32(bgLow, raLow);
    const __m256i p2 = _mm256_unpackhi_epi32(bgLow, raLow);
    const __m256i p4 = _mm256_unpacklo_epi32(bgHigh, raHigh);
    const __m256i p6 = _mm256_unpackhi_epi32(bgHigh, raHigh);
    auto* out = reinterpret_cast<__m256i*>(channels);
    _mm256_storeu_si256(out, _mm256_permute2x128_si256(p0, p2, 0x20));
    _mm256_storeu_si256(out + 1, _mm256_permute2x128_si256(p4, p6, 0x20));
    _mm256_storeu_si256(out + 2, _mm256_permute2x128_si256(p0, p2, 0x31));
    _mm256_storeu_si256(out + 3, _mm256_permute2x128_si256(p4, p6, 0x31));
}

// Sixteen pixels at a time, the same integers as ConvertPlain.
template <typename Sample>
__attribute__((target("avx2"))) void
ConvertAvx2(const std::uint16_t* luma, const std::uint16_t* blue, const std::uint16_t* red,
            int chromaWidth, int first, int end, Sample* channels) {
    using namespace Ycc16;
    // The edge columns, whose chroma repeats, one at a time: those before the first even column
    // past the first chroma sample, and those past the last sixteen that need no sample beyond
    // the last. In between, sixteen at a time, the last sixteen overlapping those before.
    const int vectorFirst = std::max(first + first % 2, 2);
    const int vectorEnd = std::min(end, 2 * chromaWidth - 2) & ~1;
    if (vectorEnd - vectorFirst < 16)
        return ConvertPlain(luma, blue, red, chromaWidth, first, end, channels);
    ConvertPlain(luma, blue, red, chromaWidth, first, vectorFirst, channels);
    ConvertPlain(luma, blue, red, chromaWidth, vectorEnd, end, channels);
    for (int i = vectorFirst; i < vectorEnd; i += 16) {
        i = std::min(i, vectorEnd - 16);
        const __m256i y =
            _mm256_srli_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(luma + i)), 1);
        const __m256i b = CentredAvx2(DoubledAvx2(blue, i));
        const __m256i r = CentredAvx2(DoubledAvx2(red, i));
        StoreColoursAvx2(y, b, r, channels + static_cast<std::ptrdiff_t>(i) * Channels);
    }
}

#endif

template <typename Sample>
using ConvertKernel = void (*)(const std::uint16_t*, const std::uint16_t*, const std::uint16_t*,
                               int, int, int, Sample*);

template <typename Sample>
ConvertKernel<Sample> ConvertKernelForThisProcessor() {
#ifdef FB_SCALER_X86
    if (HasAvx2()) return ConvertAvx2<Sample>;
#endif
    return ConvertPlain<Sample>;
}

// Enlarging, the pass across of a picture blends two neighbours, on bytes and with weights in
// 64ths: twice the pixels to an instruction of the pass on 8.8 samples, for a rounding far below
// the picture's own (0.03 dB against a Lanczos-3 resize). Destination pixel x reads pixels
// First[x] and First[x] + 1.
struct BlendTable {
    std::vector<std::size_t> Offsets; // in bytes
    std::vector<std::int8_t> Weights; // the two weights, four times over, for each pixel
};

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

using BlendKernel = void (*)(const std::uint8_t*, const std::size_t*, const std::int8_t*, int,
                             std::uint8_t*);

BlendKernel BlendKernelForThisProcessor() {
#ifdef FB_SCALER_X86
    if (HasAvx2()) return BlendPairsAvx2;
#endif
    return BlendPairsPlain;
}

// Enlarging, each plane can be filtered across at its own samples before they become colours:
// 1.5 bytes a source pixel go through the pass across instead of four, and the colours are worked
// out at the destination's pixels only. The samples are rounded to bytes first and the two taps
// weighed in 64ths, as BlendTable does. Sixteen destination samples at a time come from one
// 16-byte load of the row, the two taps of each picked out of it side by side by a shuffle,
// multiplied by their weights and added in one step.
constexpr int GroupSize = 16;

struct PlaneAcrossTable {
    AxisFilter Filter;
    std::vector<std::size_t> Offsets; // for each group, its first sample in the row
    // For each group, where its samples' taps lie in the load and their weights, side by side:
    // 16 bytes for its first eight samples, then 16 for its last eight.
    std::vector<std::uint8_t> Shuffles;
    std::vector<std::int8_t> Weights;

    // The columns of the plane that groups [first, end) read.
    std::pair<int, int> Columns(int first, int end) const {
        const int width = static_cast<int>(Filter.First.size());
        return {Filter.First[first * GroupSize],
                Filter.First[std::min(width, end * GroupSize) - 1] + Filter.Taps};
    }
};

// Nothing when a group would read past its load (enlarging by less than 1/15) or a sample has
// more than two taps; the padding samples of the last group repeat the last pixel with no weight.
std::optional<PlaneAcrossTable> PlaneAcrossTableFor(AxisFilter filter) {
    const int taps = filter.Taps;
    if (taps > 2) return std::nullopt;
    const int width = static_cast<int>(filter.First.size());
    const int groups = (width + GroupSize - 1) / GroupSize;
    PlaneAcrossTable table;
    table.Offsets.resize(groups);
    table.Shuffles.assign(static_cast<std::size_t>(groups) * 32, 0x80); // 0x80 shuffles in a zero
    table.Weights.assign(static_cast<std::size_t>(groups) * 32, 0);
    for (int g = 0; g < groups; ++g) {
        const int first = filter.First[g * GroupSize];
        table.Offsets[g] = static_cast<std::size_t>(first);
        for (int i = 0; i < GroupSize; ++i) {
            const int x = std::min(g * GroupSize + i, width - 1);
            const std::uint16_t* weights = &filter.Weights[static_cast<std::size_t>(x) * taps];
            const int next =
                taps == 1
                    ? 0
                    : static_cast<int>((weights[1] * std::uint32_t{BlendTotal} + WeightTotal / 2) /
                                       WeightTotal);
            const bool padding = g * GroupSize + i >= width;
            for (int t = 0; t < taps; ++t) {
                const int sample = filter.First[x] + t - first;
                if (sample >= 16) return std::nullopt;
                const std::size_t at = static_cast<std::size_t>(g) * 32 + 2 * i + t;
                table.Shuffles[at] = static_cast<std::uint8_t>(sample);
                table.Weights[at] = static_cast<std::int8_t>(padding  ? 0
                                                             : t == 0 ? BlendTotal - next
                                                                      : next);
            }
        }
    }
    table.Filter = std::move(filter);
    return table;
}

// A plane's row of byte samples and the table of its pass across, as plain pointers: the kernels
// copy them into registers, which the stores of pixels cannot be thought to change.
struct AcrossRow {
    const std::uint8_t* Samples;
    const std::size_t* Offsets;
    const std::uint8_t* Shuffles;
    const std::int8_t* Weights;

    AcrossRow(const std::uint8_t* samples, const PlaneAcrossTable& table)
        : Samples(samples), Offsets(table.Offsets.data()), Shuffles(table.Shuffles.data()),
          Weights(table.Weights.data()) {}
};

// Group g of a plane's row across, as 8.8 samples.
void PlaneGroupPlain(const AcrossRow& row, int g, std::uint16_t* out) {
    const std::uint8_t* samples = row.Samples + row.Offsets[g];
    for (int i = 0; i < 2 * GroupSize; i += 2, ++out) {
        const std::size_t at = static_cast<std::size_t>(g) * 32 + i;
        int sum = 0;
        for (std::size_t t = at; t < at + 2; ++t)
            if (!(row.Shuffles[t] & 0x80)) sum += samples[row.Shuffles[t]] * row.Weights[t];
        *out = static_cast<std::uint16_t>(sum << 2);
    }
}

// Groups [first, end) of the three planes across and turned into colours, sixteen pixels a group.
void PlanesAcrossPlain(AcrossRow luma, AcrossRow blue, AcrossRow red, int first, int end,
                       std::uint8_t* channels) {
    using namespace Ycc16;
    std::uint16_t y[GroupSize], b[GroupSize], r[GroupSize];
    for (int g = first; g < end; ++g) {
        PlaneGroupPlain(luma, g, y);
        PlaneGroupPlain(blue, g, b);
        PlaneGroupPlain(red, g, r);
        for (int i = 0; i < GroupSize; ++i, channels += Channels)
            StorePixel(y[i] >> 1, Centred(b[i]), Centred(r[i]), channels);
    }
}

#ifdef FB_SCALER_X86
// Group g of a plane's row across in one step, in 64ths: its 16-byte load in both lanes, the
// lanes picking the taps of its first and of its last eight samples, which the table keeps in that
// order.
__attribute__((target("avx2"))) inline __m256i PlaneGroupAvx2(const AcrossRow& row, int g) {
    const auto at = static_cast<std::size_t>(g) * 32;
    const __m256i samples = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.Samples + row.Offsets[g])));
    return _mm256_maddubs_epi16(
        _mm256_shuffle_epi8(
            samples, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row.Shuffles + at))),
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row.Weights + at)));
}

// The same integers as PlanesAcrossPlain: 64ths are 8.8 samples shifted right by 2, luma in 8.7
// fixed point shifted by 1.
__attribute__((target("avx2"))) void PlanesAcrossAvx2(AcrossRow luma, AcrossRow blue, AcrossRow red,
                                                      int first, int end, std::uint8_t* channels) {
    for (int g = first; g < end; ++g, channels += GroupSize * Channels)
        StoreColoursAvx2<std::uint8_t>(_mm256_slli_epi16(PlaneGroupAvx2(luma, g), 1),
                                       CentredAvx2(_mm256_slli_epi16(PlaneGroupAvx2(blue, g), 2)),
                                       CentredAvx2(_mm256_slli_epi16(PlaneGroupAvx2(red, g), 2)),
                                       channels);
}
#endif

using PlanesAcrossKernel = void (*)(AcrossRow, AcrossRow, AcrossRow, int, int, std::uint8_t*);

PlanesAcrossKernel PlanesAcrossKernelForThisProcessor() {
#ifdef FB_SCALER_X86
    if (HasAvx2()) return PlanesAcrossAvx2;
#endif
    return PlanesAcrossPlain;
}

// Each plane down at its own resolution into a row of bytes; then the groups that cover the part,
// sixteen pixels a step, across from all three rows and turned into colours.
void ScalePlanesAcross(const YCbCrPicture& source, TSize size, const TRect& part,
                       const PlaneAcrossTable& lumaAcross, const PlaneAcrossTable& chromaAcross,
                       Bitmap& destination, TPoint at) {
    const int firstGroup = part.Left / GroupSize;
    const int endGroup = (part.Right + GroupSize - 1) / GroupSize;
    const auto [lumaFirst, lumaEnd] = lumaAcross.Columns(firstGroup, endGroup);
    const auto [chromaFirst, chromaEnd] = chromaAcross.Columns(firstGroup, endGroup);
    const DownKernels& kernels = DownKernelsForThisProcessor();
    AxisFilter lumaDown = FilterFor(source.Height(), size.Height);
    const AxisFilter chromaDown = ChromaFilter(source.Cb.Height, lumaDown);
    PlaneRows luma(source.Y, std::move(lumaDown), lumaFirst, lumaEnd);
    PlaneRows blue(source.Cb, chromaDown, chromaFirst, chromaEnd);
    PlaneRows red(source.Cr, chromaDown, chromaFirst, chromaEnd);
    const PlanesAcrossKernel across = PlanesAcrossKernelForThisProcessor();

    // The rows have room for the last group's 16-byte load past the last column.
    std::vector<std::uint8_t> lumaBytes(static_cast<std::size_t>(source.Width()) + 16);
    std::vector<std::uint8_t> blueBytes(static_cast<std::size_t>(source.Cb.Width) + 16);
    std::vector<std::uint8_t> redBytes(blueBytes.size());
    const AcrossRow lumaRow{lumaBytes.data(), lumaAcross};
    const AcrossRow blueRow{blueBytes.data(), chromaAcross};
    const AcrossRow redRow{redBytes.data(), chromaAcross};
    // Whole groups go straight into the row; a group the part cuts goes through `cut`.
    std::uint8_t cut[GroupSize * Channels];
    for (int row = part.Top; row < part.Bottom; ++row) {
        luma.RowBytes(kernels, row, lumaBytes.data());
        blue.RowBytes(kernels, row, blueBytes.data());
        red.RowBytes(kernels, row, redBytes.data());
        auto* out = reinterpret_cast<std::uint8_t*>(destination.Row(at.Y + row - part.Top) + at.X);
        auto cutGroup = [&](int g) {
            across(lumaRow, blueRow, redRow, g, g + 1, cut);
            const int from = std::max(part.Left, g * GroupSize);
            const int to = std::min(part.Right, (g + 1) * GroupSize);
            std::memcpy(out + Channels * (from - part.Left),
                        cut + Channels * (from - g * GroupSize),
                        static_cast<std::size_t>(to - from) * Channels);
        };
        int g = firstGroup;
        if (part.Left % GroupSize) cutGroup(g++);
        const int wholeEnd = part.Right / GroupSize;
        if (g < wholeEnd) {
            across(lumaRow, blueRow, redRow, g, wholeEnd,
                   out + Channels * (g * GroupSize - part.Left));
            g = wholeEnd;
        }
        if (g < endGroup) cutGroup(g);
    }
}

} // namespace

// Down first, each plane at its own resolution; then the three turned into a row of colour
// channels at the luma's columns, chroma doubled on the way, which the pass across of a bitmap
// takes.
void ScalePicturePart(const YCbCrPicture& source, TSize size, const TRect& part,
                      Bitmap& destination, TPoint at) {
    const Plane& y = source.Y;
    const Plane& cb = source.Cb;
    if (y.Width <= 0 || y.Height <= 0 || cb.Width <= 0 || part.IsEmpty() || destination.IsEmpty())
        return;
    const AxisFilter acrossFilter = FilterFor(y.Width, size.Width);
    if (acrossFilter.Taps == 2) {
        auto lumaAcross = PlaneAcrossTableFor(acrossFilter);
        // Chroma straight from its own sample centres: two taps, where doubling it first would
        // take three, for the same closeness to a Lanczos-3 resize.
        auto chromaAcross = PlaneAcrossTableFor(FilterFor(cb.Width, size.Width));
        if (lumaAcross && chromaAcross)
            return ScalePlanesAcross(source, size, part, *lumaAcross, *chromaAcross, destination,
                                     at);
    }
    const DownKernels& kernels = DownKernelsForThisProcessor();

    const int firstColumn = acrossFilter.First[part.Left];
    const int endColumn = std::min(y.Width, acrossFilter.First[part.Right - 1] + acrossFilter.Taps);
    const int firstChroma = std::max(0, firstColumn / 2 - 1);
    const int endChroma = std::min(cb.Width, (endColumn - 1) / 2 + 2);
    AxisFilter lumaDown = FilterFor(y.Height, size.Height);
    const AxisFilter chromaDown = ChromaFilter(cb.Height, lumaDown);
    PlaneRows luma(y, std::move(lumaDown), firstColumn, endColumn);
    PlaneRows blue(cb, chromaDown, firstChroma, endChroma);
    PlaneRows red(source.Cr, chromaDown, firstChroma, endChroma);
    auto rowOut = [&](int row) {
        return reinterpret_cast<std::uint8_t*>(destination.Row(at.Y + row - part.Top) + at.X);
    };
    if (acrossFilter.Taps == 2) {
        const BlendTable table = BlendTableFor(acrossFilter);
        const ConvertKernel<std::uint8_t> convert = ConvertKernelForThisProcessor<std::uint8_t>();
        const BlendKernel blend = BlendKernelForThisProcessor();
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(y.Width) * Channels);
        for (int row = part.Top; row < part.Bottom; ++row) {
            convert(luma.Row(kernels, row), blue.Row(kernels, row), red.Row(kernels, row), cb.Width,
                    firstColumn, endColumn, pixels.data());
            blend(pixels.data(), table.Offsets.data() + part.Left,
                  table.Weights.data() + static_cast<std::size_t>(part.Left) * 8, part.Width(),
                  rowOut(row));
        }
        return;
    }
    const AcrossTable across = AcrossTableFor(acrossFilter);
    const AcrossKernel blendAcross = AcrossKernelFor(across.Pairs);
    const ConvertKernel<std::uint16_t> convert = ConvertKernelForThisProcessor<std::uint16_t>();
    std::vector<std::uint16_t> channels((static_cast<std::size_t>(y.Width) + 1) * Channels, 0);
    for (int row = part.Top; row < part.Bottom; ++row) {
        convert(luma.Row(kernels, row), blue.Row(kernels, row), red.Row(kernels, row), cb.Width,
                firstColumn, endColumn, channels.data());
        blendAcross(channels.data(), across.Offsets.data() + part.Left,
                    across.Weights.data() + static_cast<std::size_t>(part.Left) * 8 * across.Pairs,
                    across.Pairs, part.Width(), rowOut(row));
    }
}

std::vector<int> PictureRowsRead(const YCbCrPicture& source, int height) {
    const AxisFilter luma = FilterFor(source.Height(), height);
    const AxisFilter chroma = ChromaFilter(source.Cb.Height, luma);
    std::vector<int> rows(static_cast<std::size_t>(std::max(height, 0)));
    int read = 0;
    for (int y = 0; y < height; ++y) {
        read = std::max({read, luma.First[y] + luma.Taps, 2 * (chroma.First[y] + chroma.Taps)});
        rows[y] = std::min(read, source.Height());
    }
    return rows;
}

void ScaleBitmap(const Bitmap& source, Bitmap& destination) {
    ScaleBitmapPart(source, destination.Size(), destination.Bounds(), destination, {0, 0});
}

void ScaleBitmapPart(const Bitmap& source, TSize size, const TRect& part, Bitmap& destination,
                     TPoint at) {
    if (source.IsEmpty() || part.IsEmpty() || destination.IsEmpty()) return;
    if (source.Size() == size) {
        const auto rowBytes = static_cast<std::size_t>(part.Width()) * sizeof(std::uint32_t);
        for (int y = part.Top; y < part.Bottom; ++y)
            std::memcpy(destination.Row(at.Y + y - part.Top) + at.X, source.Row(y) + part.Left,
                        rowBytes);
        return;
    }
    const AxisFilter acrossFilter = FilterFor(source.Width(), size.Width);
    const AcrossTable across = AcrossTableFor(acrossFilter);
    const AxisFilter down = FilterFor(source.Height(), size.Height);
    const DownKernels& downKernels = DownKernelsForThisProcessor();
    const AcrossKernel blendAcross = AcrossKernelFor(across.Pairs);

    // Down first, one destination row at a time: the pass down streams the source columns the
    // part reads, and the pass across, which has to pick its pixels, then runs on destination
    // pixels only. The row keeps the source's own indexing, with a zero pixel of slack for the
    // padding tap of an odd tap count; what lies outside the columns read is weighed by zero.
    const int firstColumn = acrossFilter.First[part.Left];
    const int endColumn =
        std::min(source.Width(), acrossFilter.First[part.Right - 1] + acrossFilter.Taps);
    const int offset = firstColumn * Channels;
    const int length = (endColumn - firstColumn) * Channels;
    std::vector<std::uint16_t> row(source.Width() * Channels + Channels, 0);
    std::vector<const std::uint8_t*> window(down.Taps);
    for (int y = part.Top; y < part.Bottom; ++y) {
        for (int k = 0; k < down.Taps; ++k)
            window[k] = BytesOf(source.Row(down.First[y] + k)) + offset;
        FilterDown(downKernels, window.data(),
                   &down.Weights[static_cast<std::size_t>(y) * down.Taps], down.Taps, length,
                   row.data() + offset);
        blendAcross(row.data(), across.Offsets.data() + part.Left,
                    across.Weights.data() + static_cast<std::size_t>(part.Left) * 8 * across.Pairs,
                    across.Pairs, part.Width(),
                    reinterpret_cast<std::uint8_t*>(destination.Row(at.Y + y - part.Top) + at.X));
    }
}

} // namespace Raster
