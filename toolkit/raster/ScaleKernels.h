#pragma once
// The scaler's inner loops on rows of pixels: the pass down, which filters source rows into one
// row, and the passes across, which filter such a row into destination pixels; with the tables
// in which they read a filter. Each has a plain form and, on x86, vector forms that compute the
// same integers; which one runs is chosen once for the processor. Used inside the scaler only.

#include "toolkit/raster/ScaleFilter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// FB_SCALER_PLAIN builds the plain kernels only, for testing them on x86.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__) && !defined(FB_SCALER_PLAIN)
#define FB_SCALER_X86
#endif

namespace Raster::Scaler {

#ifdef FB_SCALER_X86
// Asked of the processor once, for every kernel that has a vector form.
bool HasAvx2();
#endif

// The pass down takes at most this many taps in one step; more are taken that many at a time.
constexpr int MostTapsDown = 6;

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

const DownKernels& DownKernelsForThisProcessor();

// `taps` source rows filtered into `count` 8.8 fixed-point channels.
void FilterDown(const DownKernels& kernels, const std::uint8_t* const* rows,
                const std::uint16_t* weights, int taps, int count, std::uint16_t* out);
// The same into bytes, the sums of all but the last chunk of taps kept in `partial`.
void FilterDownToBytes(const DownKernels& kernels, const std::uint8_t* const* rows,
                       const std::uint16_t* weights, int taps, int count, std::uint16_t* partial,
                       std::uint8_t* out);

// The pass across of 8.8 channels by pairs of taps.
AcrossKernel AcrossKernelFor(int pairs);

// The pass across as its kernel reads it: where each destination pixel's source pixels start,
// in 16-bit values, and its weights spread over the four channels in the order those values lie
// in memory, padded with zero weights to a whole number of pairs.
struct AcrossTable {
    int Pairs = 1;
    std::vector<std::size_t> Offsets;
    std::vector<std::uint16_t> Weights;
};

AcrossTable AcrossTableFor(const AxisFilter& filter);

// Down to bytes in one step per pair of taps: the two rows' bytes side by side, each pair
// multiplied by its two weights in 64ths and added, as the passes across on bytes do. A long
// filter's weights would lose too much to 64ths, so this takes up to three taps, shrinking by up
// to 2x, which is what an enlarging picture's rows need unless the window is much wider than tall.
constexpr int MostTapsInPairs = 3;

// `weights` holds each pair's two weights, the last one's second zero for an odd number of taps.
using DownInPairsKernel = void (*)(const std::uint8_t* const*, const std::int8_t*, int,
                                   std::uint8_t*);

DownInPairsKernel DownInPairsKernelFor(int taps);

// A filter's weights in 64ths, `Taps` rounded up to pairs for each destination pixel; rounding the
// running total keeps each pixel's sum at exactly 64.
std::vector<std::int8_t> WeightsInPairs(const AxisFilter& filter);

// Enlarging, the pass across of a picture blends two neighbours, on bytes and with weights in
// 64ths: twice the pixels to an instruction of the pass on 8.8 samples, for a rounding far below
// the picture's own (0.03 dB against a Lanczos-3 resize). Destination pixel x reads pixels
// First[x] and First[x] + 1.
struct BlendTable {
    std::vector<std::size_t> Offsets; // in bytes
    std::vector<std::int8_t> Weights; // the two weights, four times over, for each pixel
};

BlendTable BlendTableFor(const AxisFilter& filter);

using BlendKernel = void (*)(const std::uint8_t*, const std::size_t*, const std::int8_t*, int,
                             std::uint8_t*);

BlendKernel BlendKernelForThisProcessor();

} // namespace Raster::Scaler
