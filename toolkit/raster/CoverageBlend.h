#pragma once
// Painting glyph coverage in a solid colour onto premultiplied pixels.

#include "toolkit/raster/Bitmap.h"

#include <cstdint>
#include <vector>

namespace Raster {

// An 8-bit coverage image: 0 leaves a pixel as it is, 255 paints it fully.
struct CoverageMask {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Alpha; // Width * Height, row by row
};

// Blends `rgb` (0xRRGGBB) over the pixels under `mask` placed with its top-left at `at`; pixels
// outside `clip` or the bitmap stay as they were.
void BlendCoverage(Bitmap& target, const TRect& clip, TPoint at, const CoverageMask& mask,
                   std::uint32_t rgb);

// Paints `area` opaque in `rgb`, within `clip` and the bitmap.
void FillOpaque(Bitmap& target, const TRect& clip, const TRect& area, std::uint32_t rgb);

} // namespace Raster
