#pragma once
// The scaler's inner loops for a picture kept as YCbCr planes: filtered rows of the three planes
// turned into opaque colours (JFIF's conversion), with chroma doubled as decoders double it, and
// when enlarging each plane filtered across at its own samples first. A plain form and on x86 a
// vector form of each, computing the same integers, chosen once for the processor. Used inside
// the scaler only.

#include "toolkit/raster/ScaleFilter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Raster::Scaler {

// Into the four channels of opaque pixels in the memory order of a pixel word, as 8.8 samples or
// as bytes, luma columns [first, end), from rows of 8.8 luma and chroma samples; the chroma rows
// are at half resolution, `chromaWidth` samples.
template <typename Sample>
using ConvertKernel = void (*)(const std::uint16_t*, const std::uint16_t*, const std::uint16_t*,
                               int, int, int, Sample*);

// For Sample std::uint8_t and std::uint16_t.
template <typename Sample>
ConvertKernel<Sample> ConvertKernelForThisProcessor();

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
std::optional<PlaneAcrossTable> PlaneAcrossTableFor(AxisFilter filter);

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

// Groups [first, end) of the three planes across and turned into colours, sixteen pixels a group.
using PlanesAcrossKernel = void (*)(AcrossRow, AcrossRow, AcrossRow, int, int, std::uint8_t*);

PlanesAcrossKernel PlanesAcrossKernelForThisProcessor();

} // namespace Raster::Scaler
