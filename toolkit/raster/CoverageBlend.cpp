/*
 * Paints one solid colour into 32-bit pixels, either weighted by an 8-bit mask or as a plain
 * rectangle. Both entry points first cut the area down to the clip and the bitmap's bounds, so
 * their loops test no pixel against an edge. Partly covered pixels go through Blend; full coverage
 * is written directly.
 */
#include "toolkit/raster/CoverageBlend.h"

#include <algorithm>

namespace Raster {

namespace {

// x / 255 rounded, exact for every x up to 255 * 255.
std::uint32_t DivideBy255(std::uint32_t x) {
    // For 200 * 128 = 25600, 25728 >> 8 is 100 and 25828 >> 8 gives 100, matching 100.39 rounded.
    return (x + 128 + ((x + 128) >> 8)) >> 8;
}

std::uint32_t Blend(std::uint32_t under, std::uint32_t rgb, std::uint32_t coverage) {
    const std::uint32_t keep = 255 - coverage;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // The colour is opaque, so its alpha byte is 0xFF.
        const std::uint32_t paint = shift == 24 ? 0xFF : (rgb >> shift) & 0xFF;
        const std::uint32_t below = (under >> shift) & 0xFF;
        // The two factors add up to 255, so the sum never exceeds 255 * 255 and the result cannot
        // spill into the next byte.
        out |= DivideBy255(paint * coverage + below * keep) << shift;
    }
    return out;
}

} // namespace

void BlendCoverage(Bitmap& target, const TRect& clip, TPoint at, const CoverageMask& mask,
                   std::uint32_t rgb) {
    rgb &= 0xFFFFFF;
    const TRect painted = TRect::FromBounds(at.X, at.Y, mask.Width, mask.Height)
                              .Intersect(clip)
                              .Intersect(target.Bounds());
    for (int y = painted.Top; y < painted.Bottom; ++y) {
        std::uint32_t* row = target.Row(y);
        // Skips the mask's clipped part: with at.X = -3 and painted.Left = 0, each row starts at
        // its fourth coverage byte.
        const std::uint8_t* coverage = mask.Alpha.data() +
                                       static_cast<std::ptrdiff_t>(y - at.Y) * mask.Width +
                                       (painted.Left - at.X);
        for (int x = painted.Left; x < painted.Right; ++x, ++coverage) {
            if (*coverage == 255)
                row[x] = 0xFF000000u | rgb;
            else if (*coverage != 0)
                row[x] = Blend(row[x], rgb, *coverage);
        }
    }
}

void FillOpaque(Bitmap& target, const TRect& clip, const TRect& area, std::uint32_t rgb) {
    rgb &= 0xFFFFFF;
    const TRect painted = area.Intersect(clip).Intersect(target.Bounds());
    for (int y = painted.Top; y < painted.Bottom; ++y)
        std::fill(target.Row(y) + painted.Left, target.Row(y) + painted.Right, 0xFF000000u | rgb);
}

} // namespace Raster
