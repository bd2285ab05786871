#include "toolkit/raster/ScaleFilter.h"

#include <algorithm>

namespace Raster::Scaler {
namespace {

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

} // namespace

AxisFilter FilterFor(int sourceSize, int destinationSize) {
    if (destinationSize < sourceSize) return AreaFilter(sourceSize, destinationSize);
    if (destinationSize > sourceSize) return BilinearFilter(sourceSize, destinationSize);
    return IdentityFilter(sourceSize);
}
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

} // namespace Raster::Scaler
