#include "toolkit/raster/YCbCrKernels.h"

#include "toolkit/raster/ScaleKernels.h"

#include <algorithm>
#include <bit>

#ifdef FB_SCALER_X86
#include <immintrin.h>
#endif

namespace Raster::Scaler {
namespace {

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

} // namespace

template <typename Sample>
ConvertKernel<Sample> ConvertKernelForThisProcessor() {
#ifdef FB_SCALER_X86
    if (HasAvx2()) return ConvertAvx2<Sample>;
#endif
    return ConvertPlain<Sample>;
}

template ConvertKernel<std::uint8_t> ConvertKernelForThisProcessor<std::uint8_t>();
template ConvertKernel<std::uint16_t> ConvertKernelForThisProcessor<std::uint16_t>();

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

PlanesAcrossKernel PlanesAcrossKernelForThisProcessor() {
#ifdef FB_SCALER_X86
    if (HasAvx2()) return PlanesAcrossAvx2;
#endif
    return PlanesAcrossPlain;
}

} // namespace Raster::Scaler
