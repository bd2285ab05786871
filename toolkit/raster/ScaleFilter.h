#pragma once
// The scaler's filter design: for each destination pixel along one axis, which source pixels it
// reads and with what weights. Area averaging where the axis shrinks, bilinear where it grows, and
// a chroma axis weighed as decoders double it. Used inside the scaler only.

#include <cstdint>
#include <vector>

namespace Raster::Scaler {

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

AxisFilter FilterFor(int sourceSize, int destinationSize);

// A chroma axis of half the luma's resolution, filtered as if first doubled the way JPEG decoders
// do it (each luma position 3/4 of the nearer chroma sample and 1/4 of the next, the edge samples
// repeated) and then by the luma's own filter, `luma`: the colours come out as from decoded
// pixels.
AxisFilter ChromaFilter(int chromaSize, const AxisFilter& luma);

} // namespace Raster::Scaler
