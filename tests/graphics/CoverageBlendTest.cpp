/*
 * Checks that BlendCoverage mixes a colour into a bitmap through an 8-bit mask with exact results,
 * and that it and FillOpaque leave pixels outside the requested area alone. One table works on a
 * single pixel and pins the arithmetic. The other paints a full-coverage mask onto a patterned
 * bitmap and compares each pixel with a fresh copy of the pattern, so clipping is tested apart
 * from rounding.
 */
#include "toolkit/raster/CoverageBlend.h"

#include <gtest/gtest.h>

namespace {

using Raster::Bitmap;
using Raster::BlendCoverage;
using Raster::CoverageMask;

// The cast widens the product to size_t before multiplying. The vector holds one byte per pixel,
// as many as width times height.
CoverageMask Solid(int width, int height, std::uint8_t alpha) {
    return {width, height,
            std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, alpha)};
}

// Under and Expected carry alpha in the top byte with colour channels already multiplied by it.
// Rgb carries no alpha: its top byte must have no effect.
struct BlendCase {
    const char* Name;
    std::uint32_t Under;
    std::uint8_t Coverage;
    std::uint32_t Rgb;
    std::uint32_t Expected;
};

class CoverageBlending : public testing::TestWithParam<BlendCase> {};

TEST_P(CoverageBlending, MixesTheOpaqueColourIntoPremultipliedPixels) {
    const BlendCase& c = GetParam();
    Bitmap bitmap(1, 1, c.Under);
    BlendCoverage(bitmap, bitmap.Bounds(), {0, 0}, Solid(1, 1, c.Coverage), c.Rgb);
    EXPECT_EQ(bitmap.Pixel(0, 0), c.Expected) << std::hex << bitmap.Pixel(0, 0);
}

// Each channel becomes colour * coverage / 255 plus under * (255 - coverage) / 255, and alpha
// follows the same rule with 255 as its colour. In HalfOverHalfTransparent alpha is 128 + 128 *
// 127 / 255 = 192 (0xC0), the old red falls from 128 to 64 (0x40) and blue is 128 (0x80).
INSTANTIATE_TEST_SUITE_P(
    Table, CoverageBlending,
    testing::Values(BlendCase{"NoCoverageKeepsPixel", 0x80402010, 0, 0xFF0000, 0x80402010},
                    BlendCase{"FullCoveragePaintsOpaque", 0x80402010, 255, 0x123456, 0xFF123456},
                    BlendCase{"HalfOverOpaqueWhite", 0xFFFFFFFF, 128, 0x000000, 0xFF7F7F7F},
                    BlendCase{"HalfOverOpaqueBlueKeepsBoth", 0xFF0000FF, 128, 0xFF0000, 0xFF80007F},
                    BlendCase{"HalfOverTransparentStaysPremultiplied", 0x00000000, 128, 0xFFFFFF,
                              0x80808080},
                    BlendCase{"HalfOverHalfTransparent", 0x80800000, 128, 0x0000FF, 0xC0400080},
                    BlendCase{"HighByteOfColourIgnored", 0xFF000000, 255, 0xAB00FF00, 0xFF00FF00}),
    [](const auto& testCase) { return testCase.param.Name; });

// A bitmap whose every pixel differs, so any stray write shows.
Bitmap Patterned(int width, int height) {
    Bitmap bitmap(width, height);
    // Values stay distinct only while width is at most 256. At 20 x 12 the largest is 11 * 256 +
    // 19 = 0xB13, so no pattern pixel can be mistaken for the white or green the tests paint.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.Row(y)[x] = 0xFF000000u | static_cast<std::uint32_t>(y * 256 + x);
    return bitmap;
}

// Clip is left, top, right, bottom with the last two exclusive, so {6, 6, 6, 9} is empty. At is
// where the mask's top-left pixel lands and may be negative.
struct ClipCase {
    const char* Name;
    TRect Clip;
    TPoint At;
};

class CoverageClipping : public testing::TestWithParam<ClipCase> {};

TEST_P(CoverageClipping, ChangesExactlyThePixelsInsideMaskClipAndBitmap) {
    const ClipCase& c = GetParam();
    constexpr int width = 20, height = 12;
    Bitmap bitmap = Patterned(width, height);
    const CoverageMask mask = Solid(8, 6, 255);
    BlendCoverage(bitmap, c.Clip, c.At, mask, 0xFFFFFF);

    // For ClipCutsEverySide the 8 x 6 mask at (3, 2) spans x 3 to 10 and y 2 to 7, and the clip
    // leaves x 5 to 8 and y 3 to 5.
    const TRect painted = TRect::FromBounds(c.At.X, c.At.Y, mask.Width, mask.Height)
                              .Intersect(c.Clip)
                              .Intersect(bitmap.Bounds());
    const Bitmap original = Patterned(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(bitmap.Pixel(x, y),
                      painted.Contains({x, y}) ? 0xFFFFFFFFu : original.Pixel(x, y))
                << "at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Table, CoverageClipping,
                         testing::Values(ClipCase{"Unclipped", {0, 0, 20, 12}, {3, 2}},
                                         ClipCase{"ClipCutsEverySide", {5, 3, 9, 6}, {3, 2}},
                                         ClipCase{"OffTheTopLeft", {0, 0, 20, 12}, {-5, -4}},
                                         ClipCase{"OffTheBottomRight", {0, 0, 20, 12}, {16, 9}},
                                         ClipCase{
                                             "ClipLargerThanBitmap", {-50, -50, 50, 50}, {15, 8}},
                                         ClipCase{"ClipMissesMask", {0, 0, 3, 12}, {10, 2}},
                                         ClipCase{"EmptyClip", {6, 6, 6, 9}, {3, 2}}),
                         [](const auto& testCase) { return testCase.param.Name; });

TEST(FillOpaque, PaintsOnlyTheAreaWithinClip) {
    Bitmap bitmap = Patterned(10, 10);
    // The two rectangles overlap in x 2 to 5 and y 4 to 5, so eight pixels change, and they come
    // out with alpha 0xFF although the colour has none.
    Raster::FillOpaque(bitmap, {2, 0, 6, 10}, {0, 4, 10, 6}, 0x00FF00);
    const Bitmap original = Patterned(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(bitmap.Pixel(x, y),
                      x >= 2 && x < 6 && y >= 4 && y < 6 ? 0xFF00FF00u : original.Pixel(x, y));
}

} // namespace
