/*
 * Checks which rectangles a DamageRegion keeps after a series of Add calls. A table covers the
 * merging of pairs and chains, and two further tests cover the collapse past MaxRects and the
 * emptying by Take.
 */
#include "toolkit/platform/linux/DamageRegion.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Platform::DamageRegion;

// The order in which a region keeps its rectangles is not under test, so results are sorted before
// they are compared.
std::vector<TRect> Sorted(std::vector<TRect> rects) {
    std::sort(rects.begin(), rects.end(), [](const TRect& a, const TRect& b) {
        return std::tie(a.Top, a.Left) < std::tie(b.Top, b.Left);
    });
    return rects;
}

struct MergeCase {
    const char* Name;
    std::vector<TRect> Added;
    std::vector<TRect> Expected; // sorted by top, then left
};

// Two distant 10 by 10 squares hold 200 pixels against 12100 in their bounds and stay apart. The
// overlapping pair holds 800 against 900 and still merges, so a little extra area is accepted.
const MergeCase Cases[] = {
    {"empty rectangles are no damage", {{5, 5, 5, 9}, {0, 0, 0, 0}}, {}},
    {"far apart stay apart: painting the gap would cost more",
     {{0, 0, 10, 10}, {100, 100, 110, 110}},
     {{0, 0, 10, 10}, {100, 100, 110, 110}}},
    {"overlapping merge, so the overlap is painted once",
     {{0, 0, 20, 20}, {10, 10, 30, 30}},
     {{0, 0, 30, 30}}},
    {"side by side form one rectangle", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
    {"a label's old and new text, one above the other",
     {{32, 0, 300, 37}, {32, 37, 300, 60}},
     {{32, 0, 300, 60}}},
    {"contained is absorbed", {{0, 0, 50, 50}, {10, 10, 20, 20}}, {{0, 0, 50, 50}}},
    {"a bridge joins what it touches, also what it reaches only after a merge",
     {{0, 0, 10, 10}, {20, 0, 30, 10}, {10, 0, 20, 10}},
     {{0, 0, 30, 10}}},
};

TEST(DamageRegion, MergesWhatIsCheaperToPaintTogether) {
    for (const MergeCase& c : Cases) {
        DamageRegion region;
        for (const TRect& rect : c.Added)
            region.Add(rect);
        EXPECT_EQ(Sorted(region.Rects()), c.Expected) << c.Name;
    }
}

TEST(DamageRegion, TooManyCollapseIntoTheirBounds) {
    DamageRegion region;
    // A diagonal of small squares: no two worth merging.
    for (int i = 0; i <= static_cast<int>(DamageRegion::MaxRects); ++i)
        region.Add(TRect::FromBounds(i * 40, i * 40, 4, 4));
    // The loop includes MaxRects, so it adds one square more than the limit. The last starts at
    // MaxRects * 40 and is 4 wide, hence last + 4.
    const int last = static_cast<int>(DamageRegion::MaxRects) * 40;
    EXPECT_EQ(region.Rects(), std::vector<TRect>({{0, 0, last + 4, last + 4}}));
}

TEST(DamageRegion, TakeHandsOverAndEmpties) {
    DamageRegion region;
    region.Add({1, 2, 3, 4});
    EXPECT_EQ(region.Take(), std::vector<TRect>({{1, 2, 3, 4}}));
    EXPECT_TRUE(region.IsEmpty());
    // The region must be usable again after Take, with nothing left of the old damage.
    region.Add({5, 5, 6, 6});
    EXPECT_EQ(region.Rects().size(), 1u);
}

} // namespace
