#include "toolkit/raster/Scaler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using Raster::Bitmap;
using Raster::ScaleBitmap;

namespace {

std::uint8_t Channel(std::uint32_t pixel, int channel) {
    return static_cast<std::uint8_t>(pixel >> (8 * channel));
}

std::uint32_t Premultiplied(std::uint8_t alpha, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto scale = [alpha](std::uint8_t c) { return std::uint32_t{c} * alpha / 255; };
    return std::uint32_t{alpha} << 24 | scale(r) << 16 | scale(g) << 8 | scale(b);
}

Bitmap RandomPremultiplied(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto next = [&] { return static_cast<std::uint8_t>(random()); };
            bitmap.Row(y)[x] = Premultiplied(next(), next(), next(), next());
        }
    return bitmap;
}

// White paper with one-pixel black strokes on every `spacing`-th row and column.
Bitmap PenLines(int width, int height, int spacing) {
    Bitmap bitmap(width, height, 0xFFFFFFFF);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x % spacing == spacing / 2 || y % spacing == spacing / 2)
                bitmap.Row(y)[x] = 0xFF000000;
    return bitmap;
}

// The filter written out in doubles: the share of each source pixel in destination pixel `d`
// along one axis.
std::vector<double> ReferenceWeights(int sourceSize, int destinationSize, int d) {
    std::vector<double> weights(sourceSize, 0.0);
    const double scale = double(sourceSize) / destinationSize;
    if (destinationSize < sourceSize) {
        const double begin = d * scale, end = (d + 1) * scale;
        for (int i = 0; i < sourceSize; ++i)
            weights[i] = std::max(0.0, std::min(end, i + 1.0) - std::max(begin, double(i))) / scale;
    } else if (destinationSize > sourceSize) {
        const double centre = std::clamp((d + 0.5) * scale - 0.5, 0.0, sourceSize - 1.0);
        const int left = int(std::floor(centre));
        const double fraction = centre - left;
        weights[left] += 1 - fraction;
        if (fraction > 0) weights[left + 1] += fraction;
    } else {
        weights[d] = 1;
    }
    return weights;
}

Bitmap ReferenceScale(const Bitmap& source, int width, int height) {
    std::vector<std::vector<double>> across, down;
    for (int x = 0; x < width; ++x)
        across.push_back(ReferenceWeights(source.Width(), width, x));
    for (int y = 0; y < height; ++y)
        down.push_back(ReferenceWeights(source.Height(), height, y));
    Bitmap result(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double sums[4] = {};
            for (int sy = 0; sy < source.Height(); ++sy) {
                if (down[y][sy] == 0) continue;
                for (int sx = 0; sx < source.Width(); ++sx)
                    for (int c = 0; c < 4; ++c)
                        sums[c] += down[y][sy] * across[x][sx] * Channel(source.Pixel(sx, sy), c);
            }
            std::uint32_t pixel = 0;
            for (int c = 0; c < 4; ++c)
                pixel |= std::uint32_t(std::lround(sums[c])) << (8 * c);
            result.Row(y)[x] = pixel;
        }
    return result;
}

Bitmap Scaled(const Bitmap& source, int width, int height) {
    Bitmap destination(width, height, 0x12345678);
    ScaleBitmap(source, destination);
    return destination;
}

int LargestDifference(const Bitmap& a, const Bitmap& b) {
    int largest = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            for (int c = 0; c < 4; ++c)
                largest = std::max(largest,
                                   std::abs(Channel(a.Pixel(x, y), c) - Channel(b.Pixel(x, y), c)));
    return largest;
}

struct SizeCase {
    int SourceWidth, SourceHeight, Width, Height;
};

// Shrinks by 2x..3.7x, stretches that shrink one axis and grow the other, a single source row or
// column, and 1xN, Nx1 and 1x1 targets.
const SizeCase SizeCases[] = {
    {111, 97, 55, 48}, {111, 97, 37, 32}, {111, 97, 30, 26}, {111, 97, 44, 39},
    {60, 40, 17, 95},  {30, 70, 61, 23},  {13, 11, 40, 33},  {2, 3, 7, 5},
    {1, 9, 6, 4},      {9, 1, 4, 6},      {1, 1, 5, 3},      {57, 43, 1, 29},
    {57, 43, 31, 1},   {57, 43, 1, 1},    {7, 5, 1, 1},      {64, 64, 64, 17},
};

class ScalerSizes : public testing::TestWithParam<SizeCase> {};

TEST_P(ScalerSizes, MatchesThePlainAreaAndBilinearFilterWithinOneLevel) {
    const SizeCase size = GetParam();
    const Bitmap source = RandomPremultiplied(size.SourceWidth, size.SourceHeight, 7);
    const Bitmap scaled = Scaled(source, size.Width, size.Height);
    EXPECT_LE(LargestDifference(scaled, ReferenceScale(source, size.Width, size.Height)), 1);
}

TEST_P(ScalerSizes, KeepsColourWithinAlpha) {
    const SizeCase size = GetParam();
    const Bitmap scaled = Scaled(RandomPremultiplied(size.SourceWidth, size.SourceHeight, 11),
                                 size.Width, size.Height);
    for (int y = 0; y < scaled.Height(); ++y)
        for (int x = 0; x < scaled.Width(); ++x) {
            const std::uint32_t pixel = scaled.Pixel(x, y);
            for (int c = 0; c < 3; ++c)
                ASSERT_LE(Channel(pixel, c), Channel(pixel, 3)) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScalerSizes, testing::ValuesIn(SizeCases), [](const auto& test) {
    const SizeCase& c = test.param;
    return std::to_string(c.SourceWidth) + 'x' + std::to_string(c.SourceHeight) + "To" +
           std::to_string(c.Width) + 'x' + std::to_string(c.Height);
});

struct ShrinkCase {
    int Width, Height; // from 150x140 with a stroke every 9 pixels
};

class ScalerShrinksStrokes : public testing::TestWithParam<ShrinkCase> {};

// A filter that samples instead of averaging drops whole rows or columns of strokes.
TEST_P(ScalerShrinksStrokes, EveryStrokeStaysVisible) {
    constexpr int Width = 150, Height = 140, Spacing = 9;
    const ShrinkCase target = GetParam();
    const Bitmap source = PenLines(Width, Height, Spacing);
    const Bitmap scaled = Scaled(source, target.Width, target.Height);
    EXPECT_LE(LargestDifference(scaled, ReferenceScale(source, target.Width, target.Height)), 1);

    // A stroke crosses at most two destination lines and leaves half a source pixel or more of
    // ink in one of them; measured along the middle of a gap between strokes in the other axis.
    const double ratio = std::max(double(Width) / target.Width, double(Height) / target.Height);
    const int visibleBelow = 255 - int(255 * 0.5 / ratio) + 2;
    auto darkestRow = [&](int line, int column) {
        const int a = line * target.Height / Height, b = (line + 1) * target.Height / Height;
        return std::min(Channel(scaled.Pixel(column, a), 1),
                        Channel(scaled.Pixel(column, std::min(b, target.Height - 1)), 1));
    };
    auto darkestColumn = [&](int line, int row) {
        const int a = line * target.Width / Width, b = (line + 1) * target.Width / Width;
        return std::min(Channel(scaled.Pixel(a, row), 1),
                        Channel(scaled.Pixel(std::min(b, target.Width - 1), row), 1));
    };
    for (int line = Spacing / 2; line < Height; line += Spacing)
        EXPECT_LT(darkestRow(line, 0), visibleBelow) << "row " << line;
    for (int line = Spacing / 2; line < Width; line += Spacing)
        EXPECT_LT(darkestColumn(line, 0), visibleBelow) << "column " << line;
}

INSTANTIATE_TEST_SUITE_P(TwoToThreePointSeven, ScalerShrinksStrokes,
                         testing::Values(ShrinkCase{75, 70}, ShrinkCase{60, 56}, ShrinkCase{50, 47},
                                         ShrinkCase{41, 38}, ShrinkCase{75, 38},
                                         ShrinkCase{41, 70}),
                         [](const auto& test) {
                             return "To" + std::to_string(test.param.Width) + 'x' +
                                    std::to_string(test.param.Height);
                         });

// A filter that blends straight (not premultiplied) colour darkens towards the transparent
// neighbours; premultiplied blending keeps the colour wherever there is any alpha.
TEST(Scaler, EnlargingKeepsColourAndBlendsAlpha) {
    constexpr std::uint8_t R = 40, G = 120, B = 200;
    Bitmap source(2, 2);
    source.Row(0)[0] = Premultiplied(255, R, G, B);
    source.Row(0)[1] = 0;
    source.Row(1)[0] = 0;
    source.Row(1)[1] = Premultiplied(255, R, G, B);
    const Bitmap scaled = Scaled(source, 5, 5);

    // The centre sits on the middle of the four source pixels: half coverage.
    EXPECT_NEAR(Channel(scaled.Pixel(2, 2), 3), 128, 1);
    EXPECT_EQ(scaled.Pixel(0, 0), source.Pixel(0, 0));
    EXPECT_EQ(scaled.Pixel(4, 4), source.Pixel(1, 1));
    EXPECT_EQ(scaled.Pixel(4, 0), 0u);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const std::uint32_t pixel = scaled.Pixel(x, y);
            const int alpha = Channel(pixel, 3);
            if (alpha < 64) continue; // too little coverage to carry a colour to the level
            EXPECT_NEAR(Channel(pixel, 2) * 255.0 / alpha, R, 3) << x << "," << y;
            EXPECT_NEAR(Channel(pixel, 1) * 255.0 / alpha, G, 3) << x << "," << y;
            EXPECT_NEAR(Channel(pixel, 0) * 255.0 / alpha, B, 3) << x << "," << y;
        }
}

TEST(Scaler, SameSizeCopiesExactlyBetweenPitches) {
    const Bitmap source = RandomPremultiplied(23, 9, 3);
    std::vector<std::uint32_t> memory(31 * 9, 0xDEADBEEF);
    Bitmap destination = Bitmap::Wrap(memory.data(), 23, 9, 31);
    ScaleBitmap(source, destination);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 23; ++x)
            ASSERT_EQ(destination.Pixel(x, y), source.Pixel(x, y));
        EXPECT_EQ(memory[y * 31 + 23], 0xDEADBEEF) << "wrote past the row in line " << y;
    }
}

// Rows wider than the picture, on both sides, must neither be read nor written beyond the width.
TEST(Scaler, HonoursPitchWhenScaling) {
    const Bitmap packed = RandomPremultiplied(40, 30, 5);
    std::vector<std::uint32_t> sourceMemory(50 * 30, 0xFFFFFFFF);
    Bitmap source = Bitmap::Wrap(sourceMemory.data(), 40, 30, 50);
    for (int y = 0; y < 30; ++y)
        std::copy_n(packed.Row(y), 40, source.Row(y));
    std::vector<std::uint32_t> destinationMemory(20 * 13, 0xDEADBEEF);
    Bitmap destination = Bitmap::Wrap(destinationMemory.data(), 17, 13, 20);

    ScaleBitmap(source, destination);
    const Bitmap expected = Scaled(packed, 17, 13);
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 17; ++x)
            ASSERT_EQ(destination.Pixel(x, y), expected.Pixel(x, y));
        EXPECT_EQ(destinationMemory[y * 20 + 17], 0xDEADBEEF) << "line " << y;
    }
}

// A part scaled on its own, into a larger target, is exactly that part of the whole, and nothing
// around it is written: shrinking, enlarging, mixed and same-size, parts at edges and inside.
TEST(Scaler, PartIsExactlyThatPartOfTheWhole) {
    const Bitmap source = RandomPremultiplied(47, 33, 9);
    struct Case {
        TSize Size;
        TRect Part;
    };
    const Case cases[] = {
        {{13, 11}, {0, 0, 13, 11}}, {{13, 11}, {5, 3, 9, 4}},    {{101, 70}, {90, 60, 101, 70}},
        {{101, 7}, {1, 0, 2, 7}},   {{20, 66}, {0, 10, 20, 11}}, {{47, 33}, {3, 4, 20, 30}},
    };
    for (const Case& c : cases) {
        const Bitmap whole = Scaled(source, c.Size.Width, c.Size.Height);
        Bitmap target(c.Part.Width() + 4, c.Part.Height() + 4, 0xDEADBEEF);
        Raster::ScaleBitmapPart(source, c.Size, c.Part, target, {2, 2});
        for (int y = 0; y < target.Height(); ++y)
            for (int x = 0; x < target.Width(); ++x) {
                const TPoint at{c.Part.Left + x - 2, c.Part.Top + y - 2};
                const bool inside = c.Part.Contains(at);
                ASSERT_EQ(target.Pixel(x, y), inside ? whole.Pixel(at.X, at.Y) : 0xDEADBEEF)
                    << c.Size.Width << "x" << c.Size.Height << " at " << at.X << "," << at.Y;
            }
    }
}

Raster::Plane RandomPlane(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    Raster::Plane plane{width, height, width + 3,
                        std::make_unique<std::uint8_t[]>(std::size_t(width + 3) * height)};
    for (int i = 0; i < (width + 3) * height; ++i)
        plane.Bytes[i] = static_cast<std::uint8_t>(random());
    return plane;
}

// As for a bitmap, a part of the planes drawn on its own is exactly that part of the whole,
// wherever it starts (the vector loops and the edge columns between them must agree); flat planes
// give their colour everywhere, at any size.
TEST(Scaler, PicturePlanesScaleByParts) {
    Raster::YCbCrPicture picture{RandomPlane(47, 17, 1), RandomPlane(24, 9, 2),
                                 RandomPlane(24, 9, 3)};
    for (const TSize size :
         {TSize{7, 5}, TSize{50, 40}, TSize{47, 17}, TSize{11, 60}, TSize{131, 20}}) {
        Bitmap whole(size.Width, size.Height);
        Raster::ScalePicturePart(picture, size, whole.Bounds(), whole, {0, 0});
        for (const int left : {1, 2, 3, size.Width / 3}) {
            const TRect part{left, size.Height / 2, size.Width - left / 2, size.Height};
            Bitmap target(part.Width() + 2, part.Height() + 2, 0xDEADBEEF);
            Raster::ScalePicturePart(picture, size, part, target, {1, 1});
            for (int y = 0; y < target.Height(); ++y)
                for (int x = 0; x < target.Width(); ++x) {
                    const TPoint at{part.Left + x - 1, part.Top + y - 1};
                    ASSERT_EQ(target.Pixel(x, y),
                              part.Contains(at) ? whole.Pixel(at.X, at.Y) : 0xDEADBEEF)
                        << size.Width << "x" << size.Height << " from " << left << " at " << at.X
                        << "," << at.Y;
                }
        }
    }

    // Y 150, Cb 100, Cr 200 is (251, 108, 100) in JFIF's conversion.
    auto flat = [](int width, int height, std::uint8_t value) {
        Raster::Plane plane = RandomPlane(width, height, 0);
        std::fill_n(plane.Bytes.get(), std::size_t(width + 3) * height, value);
        return plane;
    };
    Raster::YCbCrPicture colour{flat(9, 9, 150), flat(5, 5, 100), flat(5, 5, 200)};
    for (const TSize size : {TSize{4, 3}, TSize{9, 9}, TSize{31, 2}}) {
        Bitmap drawn(size.Width, size.Height);
        Raster::ScalePicturePart(colour, size, drawn.Bounds(), drawn, {0, 0});
        for (int y = 0; y < size.Height; ++y)
            for (int x = 0; x < size.Width; ++x)
                ASSERT_EQ(drawn.Pixel(x, y), Raster::OpaqueRgb(251, 108, 100));
    }
}

// Enlarged, a ramp of red chroma comes out as the ramp interpolated between the chroma samples'
// centres, each in the middle of its two luma columns: a chroma shifted by half a sample would be
// four levels of red off.
TEST(Scaler, EnlargedPictureFollowsItsChromaRamp) {
    constexpr int Width = 40;
    Raster::YCbCrPicture ramp{RandomPlane(Width, 4, 0), RandomPlane(Width / 2, 2, 0),
                              RandomPlane(Width / 2, 2, 0)};
    std::fill_n(ramp.Y.Bytes.get(), std::size_t(ramp.Y.Pitch) * ramp.Y.Height, 128);
    std::fill_n(ramp.Cb.Bytes.get(), std::size_t(ramp.Cb.Pitch) * ramp.Cb.Height, 128);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < Width / 2; ++x)
            ramp.Cr.Bytes[y * ramp.Cr.Pitch + x] = static_cast<std::uint8_t>(100 + 6 * x);
    for (const TSize size : {TSize{137, 4}, TSize{1000, 3}}) {
        Bitmap drawn(size.Width, size.Height);
        Raster::ScalePicturePart(ramp, size, drawn.Bounds(), drawn, {0, 0});
        for (int x = 0; x < size.Width; ++x) {
            const double luma = (x + 0.5) * Width / size.Width - 0.5;
            const double chroma = std::clamp((luma - 0.5) / 2, 0.0, Width / 2 - 1.0);
            const double red = 128 + 1.402 * (100 + 6 * chroma - 128);
            ASSERT_NEAR(Channel(drawn.Pixel(x, 1), 2), red, 2) << size.Width << " at " << x;
        }
    }
}

// Enlarged, a grey ramp of luma comes out as the ramp interpolated between pixel centres, the edge
// pixels repeated beyond the outer ones, to a level.
TEST(Scaler, EnlargedPictureFollowsItsRamp) {
    constexpr int Width = 40;
    Raster::YCbCrPicture ramp{RandomPlane(Width, 6, 0), RandomPlane(Width / 2, 3, 0),
                              RandomPlane(Width / 2, 3, 0)};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < Width; ++x)
            ramp.Y.Bytes[y * ramp.Y.Pitch + x] = static_cast<std::uint8_t>(6 * x);
    for (Raster::Plane* chroma : {&ramp.Cb, &ramp.Cr})
        std::fill_n(chroma->Bytes.get(), std::size_t(chroma->Pitch) * chroma->Height, 128);
    for (const TSize size : {TSize{100, 6}, TSize{257, 15}}) {
        Bitmap drawn(size.Width, size.Height);
        Raster::ScalePicturePart(ramp, size, drawn.Bounds(), drawn, {0, 0});
        for (int x = 0; x < size.Width; ++x) {
            const double at = std::clamp((x + 0.5) * Width / size.Width - 0.5, 0.0, Width - 1.0);
            for (int channel = 0; channel < 3; ++channel)
                ASSERT_NEAR(Channel(drawn.Pixel(x, size.Height / 2), channel), 6 * at, 1)
                    << size.Width << " at " << x;
            ASSERT_EQ(Channel(drawn.Pixel(x, size.Height / 2), 3), 255);
        }
    }
}

// The same down, while enlarged across: rows shrunk by up to 2x are filtered on bytes in pairs of
// taps, more than that on 8.8 values, and both follow the area average of a ramp to a level.
TEST(Scaler, EnlargedPictureFollowsItsRampDown) {
    // Wide enough for the vector loops, which take 32 columns a step.
    constexpr int Width = 80;
    constexpr int Height = 40;
    Raster::YCbCrPicture ramp{RandomPlane(Width, Height, 0), RandomPlane(Width / 2, Height / 2, 0),
                              RandomPlane(Width / 2, Height / 2, 0)};
    for (int y = 0; y < Height; ++y)
        std::fill_n(&ramp.Y.Bytes[y * ramp.Y.Pitch], Width, static_cast<std::uint8_t>(6 * y));
    for (Raster::Plane* chroma : {&ramp.Cb, &ramp.Cr})
        std::fill_n(chroma->Bytes.get(), std::size_t(chroma->Pitch) * chroma->Height, 128);
    for (const int height : {15, 21, 27, 40, 70}) {
        Bitmap drawn(203, height);
        Raster::ScalePicturePart(ramp, drawn.Size(), drawn.Bounds(), drawn, {0, 0});
        for (int y = 0; y < height; ++y) {
            const std::vector<double> weights = ReferenceWeights(Height, height, y);
            double expected = 0;
            for (int i = 0; i < Height; ++i)
                expected += weights[i] * 6 * i;
            for (const int x : {10, 100})
                ASSERT_NEAR(Channel(drawn.Pixel(x, y), 1), expected, 1)
                    << height << " at " << x << "," << y;
        }
    }
}

// The rows PictureRowsRead names are all a part reads: with every row below them (and the chroma
// beside those) overwritten, as a decode still under way leaves them, the rows down to y come out
// the same. Shrunk, kept and enlarged, odd heights included.
TEST(Scaler, PictureRowsReadAreAllThatAPartReads) {
    constexpr int Height = 45;
    const Raster::YCbCrPicture picture{RandomPlane(30, Height, 4), RandomPlane(15, 23, 5),
                                       RandomPlane(15, 23, 6)};
    for (const int height : {7, 16, 45, 120}) {
        const TSize size{20, height};
        Bitmap whole(size.Width, size.Height);
        Raster::ScalePicturePart(picture, size, whole.Bounds(), whole, {0, 0});
        const std::vector<int> rows = Raster::PictureRowsRead(picture, height);
        ASSERT_EQ(rows.size(), std::size_t(height));
        EXPECT_EQ(rows.back(), Height);
        for (int y = 0; y < height; ++y) {
            ASSERT_TRUE(y == 0 || rows[y] >= rows[y - 1]);
            Raster::YCbCrPicture partial{RandomPlane(30, Height, 4), RandomPlane(15, 23, 5),
                                         RandomPlane(15, 23, 6)};
            auto spoil = [](Raster::Plane& plane, int from) {
                std::fill(plane.Bytes.get() + std::size_t(from) * plane.Pitch,
                          plane.Bytes.get() + std::size_t(plane.Height) * plane.Pitch, 0xEE);
            };
            if (rows[y] < Height) {
                spoil(partial.Y, rows[y]);
                spoil(partial.Cb, rows[y] / 2);
                spoil(partial.Cr, rows[y] / 2);
            }
            Bitmap part(size.Width, y + 1);
            Raster::ScalePicturePart(partial, size, {0, 0, size.Width, y + 1}, part, {0, 0});
            for (int row = 0; row <= y; ++row)
                for (int x = 0; x < size.Width; ++x)
                    ASSERT_EQ(part.Pixel(x, row), whole.Pixel(x, row))
                        << height << " rows, down to " << y << ", at " << x << "," << row;
        }
    }
}

TEST(Scaler, EmptySourceLeavesTheDestinationAlone) {
    Bitmap destination(3, 2, 0xFF00FF00);
    ScaleBitmap(Bitmap(), destination);
    EXPECT_EQ(destination.Pixel(2, 1), 0xFF00FF00);
}

} // namespace
