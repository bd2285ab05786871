#include "toolkit/platform/linux/DamageRegion.h"

#include <cstdint>
#include <utility>

namespace Platform {

namespace {

std::int64_t Area(const TRect& rect) {
    return static_cast<std::int64_t>(rect.Width()) * rect.Height();
}

// Overlapping rectangles would paint and present the overlap twice; others merge when the
// union costs no more pixels than the two apart, as when they line up.
bool WorthMerging(const TRect& a, const TRect& b) {
    return !a.Intersect(b).IsEmpty() || Area(a.Union(b)) <= Area(a) + Area(b);
}

} // namespace

void DamageRegion::Add(const TRect& rect) {
    if (rect.IsEmpty()) return;
    TRect merged = rect;
    // A merged rectangle can reach others it did not touch before, so keep going until none.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i < FRects.size(); ++i) {
            if (!WorthMerging(merged, FRects[i])) continue;
            merged = merged.Union(FRects[i]);
            FRects.erase(FRects.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
            break;
        }
    }
    FRects.push_back(merged);
    if (FRects.size() > MaxRects) {
        TRect bounds;
        for (const TRect& each : FRects)
            bounds = bounds.Union(each);
        FRects.assign(1, bounds);
    }
}

std::vector<TRect> DamageRegion::Take() {
    return std::exchange(FRects, {});
}

} // namespace Platform
