#pragma once
// The part of a window that still needs painting or presenting, kept as a few rectangles: each
// one costs a Paint call and a put request, so rectangles that overlap or line up are merged as
// they arrive, and too many collapse into their bounding box.

#include "toolkit/raster/Geometry.h"

#include <vector>

namespace Platform {

class DamageRegion {
public:
    void Add(const TRect& rect);
    bool IsEmpty() const { return FRects.empty(); }
    const std::vector<TRect>& Rects() const { return FRects; }
    // Hands the rectangles over and leaves the region empty.
    std::vector<TRect> Take();

    // Beyond this many, per-rectangle overhead costs more than painting the gaps between them.
    static constexpr std::size_t MaxRects = 8;

private:
    std::vector<TRect> FRects;
};

} // namespace Platform
