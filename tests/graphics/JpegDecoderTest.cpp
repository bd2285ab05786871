#include "tests/graphics/JpegFiles.h"
#include "toolkit/platform/Platform.h"
#include "toolkit/raster/Scaler.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using JpegFiles::Bytes;
using Platform::DecodeJpeg;
using Raster::JpegError;

namespace {

void ExpectNearColour(std::uint32_t pixel, int r, int g, int b, const std::string& where,
                      int tolerance = 4) {
    EXPECT_EQ(pixel >> 24, 0xFFu) << where;
    EXPECT_NEAR(Raster::RedOf(pixel), r, tolerance) << where;
    EXPECT_NEAR(Raster::GreenOf(pixel), g, tolerance) << where;
    EXPECT_NEAR(Raster::BlueOf(pixel), b, tolerance) << where;
}

TEST(JpegDecoder, DecodesFlatColoursIntoOpaquePixels) {
    const auto result = DecodeJpeg(JpegFiles::Fixture("flat-colours.jpg"));
    ASSERT_TRUE(result) << Raster::JpegErrorText(result.Error());
    const Raster::Bitmap& bitmap = result.Value();
    ASSERT_EQ(bitmap.Size(), (TSize{32, 32}));
    // The quadrants of data/make_fixtures.py; their corners too, since each is a whole block.
    for (const int inset : {0, 7, 15}) {
        const int far = 31 - inset;
        ExpectNearColour(bitmap.Pixel(inset, inset), 200, 30, 40, "red");
        ExpectNearColour(bitmap.Pixel(far, inset), 30, 180, 60, "green");
        ExpectNearColour(bitmap.Pixel(inset, far), 40, 60, 200, "blue");
        ExpectNearColour(bitmap.Pixel(far, far), 240, 240, 230, "cream");
    }
}

TEST(JpegDecoder, DecodesGreyAsGreyColour) {
    const auto result = DecodeJpeg(JpegFiles::Fixture("grey.jpg"));
    ASSERT_TRUE(result);
    const Raster::Bitmap& bitmap = result.Value();
    ASSERT_EQ(bitmap.Size(), (TSize{24, 16}));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            const std::uint32_t pixel = bitmap.Pixel(x, y);
            ASSERT_EQ(Raster::RedOf(pixel), Raster::GreenOf(pixel));
            ASSERT_EQ(Raster::GreenOf(pixel), Raster::BlueOf(pixel));
            ASSERT_EQ(pixel >> 24, 0xFFu);
        }
    // The script's ramp runs from black at the left to white at the right.
    EXPECT_NEAR(Raster::RedOf(bitmap.Pixel(0, 8)), 0, 6);
    EXPECT_NEAR(Raster::RedOf(bitmap.Pixel(23, 8)), 255, 6);
}

TEST(JpegDecoder, DecodesProgressive) {
    const auto progressive = DecodeJpeg(JpegFiles::Fixture("progressive.jpg"));
    ASSERT_TRUE(progressive);
    EXPECT_EQ(progressive.Value().Size(), (TSize{40, 24}));
    // Red rises to the right, green downwards, blue stays at 128; halved chroma blurs the ramp's
    // ends a little.
    ExpectNearColour(progressive.Value().Pixel(39, 0), 255, 0, 128, "top right", 10);
    ExpectNearColour(progressive.Value().Pixel(0, 23), 0, 255, 128, "bottom left", 10);
}

// A picture is kept as the codec's planes where the decoder gives them out (libjpeg, for halved
// colour), and they draw as the codec's own pixels would, to a level or two of rounding; what is
// kept as pixels is DecodeJpeg's pixels exactly. Errors are DecodeJpeg's.
TEST(JpegDecoder, KeepsWhatDrawsAsItsPixels) {
    struct Case {
        const char* File;
        bool Planes; // where the platform's decoder has them
    };
#ifdef _WIN32
    constexpr bool HasPlanes = false; // WIC gives out colours only
#else
    constexpr bool HasPlanes = true;
#endif
    const Case cases[] = {
        {"progressive.jpg", HasPlanes}, {"flat-colours.jpg", false}, {"grey.jpg", false}};
    for (const Case& c : cases) {
        const Bytes file = JpegFiles::Fixture(c.File);
        const auto kept = Platform::DecodeJpegToKeep(file);
        ASSERT_TRUE(kept) << c.File;
        const Raster::Bitmap expected = std::move(DecodeJpeg(file).Value());
        const auto* planes = std::get_if<Raster::YCbCrPicture>(&kept.Value());
        ASSERT_EQ(planes != nullptr, c.Planes) << c.File;
        Raster::Bitmap drawn(expected.Width(), expected.Height());
        if (planes) {
            EXPECT_EQ(planes->Cb.Width, (expected.Width() + 1) / 2);
            EXPECT_EQ(planes->Cr.Height, (expected.Height() + 1) / 2);
            Raster::ScalePicturePart(*planes, expected.Size(), drawn.Bounds(), drawn, {0, 0});
        } else {
            Raster::ScaleBitmap(std::get<Raster::Bitmap>(kept.Value()), drawn);
        }
        for (int y = 0; y < expected.Height(); ++y)
            for (int x = 0; x < expected.Width(); ++x) {
                const std::uint32_t p = expected.Pixel(x, y);
                ExpectNearColour(
                    drawn.Pixel(x, y), Raster::RedOf(p), Raster::GreenOf(p), Raster::BlueOf(p),
                    std::string(c.File) + " " + std::to_string(x) + "," + std::to_string(y),
                    planes ? 2 : 0);
            }
    }

    Bytes cut = JpegFiles::Fixture("progressive.jpg");
    cut.resize(cut.size() / 2);
    const auto truncated = Platform::DecodeJpegToKeep(cut);
    ASSERT_FALSE(truncated);
    EXPECT_EQ(truncated.Error(), DecodeJpeg(cut).Error());
}

TEST(JpegDecoderInterop, DecodesTheRealPicture) {
    FB_SKIP_WITHOUT_INTEROP();
    const auto interop = DecodeJpeg(JpegFiles::InteropPicture());
    ASSERT_TRUE(interop);
    EXPECT_EQ(interop.Value().Size(), (TSize{32, 32}));
}

// The limit is on width * height and is checked before the codec or the bitmap takes memory;
// a claim far past it must be refused as too large, not tried and found truncated.
TEST(JpegDecoder, RefusesMorePixelsThanAllowed) {
    const Bytes jpeg = JpegFiles::Fixture("progressive.jpg");
    EXPECT_TRUE(DecodeJpeg(jpeg, 40 * 24));
    const auto oneOver = DecodeJpeg(jpeg, 40 * 24 - 1);
    ASSERT_TRUE(oneOver.IsError());
    EXPECT_EQ(oneOver.Error(), JpegError::TooLarge);

    Bytes huge = JpegFiles::Fixture("flat-colours.jpg");
    const std::size_t sof = JpegFiles::FindMarker(huge, 0xC0);
    for (std::size_t i = sof + 5; i < sof + 9; ++i)
        huge[i] = 0xFF; // 65535 x 65535
    const auto refused = DecodeJpeg(huge);
    ASSERT_TRUE(refused.IsError());
    EXPECT_EQ(refused.Error(), JpegError::TooLarge);

    // Few pixels, but a side beyond what any bitmap of ours may have: 8 x 32768.
    huge[sof + 5] = 0x80;
    huge[sof + 6] = 0x00;
    huge[sof + 7] = 0x00;
    huge[sof + 8] = 0x08;
    const auto tall = DecodeJpeg(huge);
    ASSERT_TRUE(tall.IsError());
    EXPECT_EQ(tall.Error(), JpegError::TooLarge);
}

struct DamageCase {
    std::string Name;
    std::function<Bytes(Bytes)> Damage;
    JpegError Expected;
};

std::size_t ScanData(const Bytes& jpeg) {
    const std::size_t sos = JpegFiles::FindMarker(jpeg, 0xDA);
    return sos + 2 + (std::size_t(jpeg[sos + 2]) << 8 | jpeg[sos + 3]);
}

Bytes CutAt(Bytes jpeg, std::size_t length) {
    jpeg.resize(length);
    return jpeg;
}

// Damage to the flat-colours file past its frame header, where only the codec can find it.
const DamageCase DamageCases[] = {
    {"CutAtScanHeader", [](Bytes j) { return CutAt(j, JpegFiles::FindMarker(j, 0xDA) + 4); },
     JpegError::Truncated},
    {"CutAtScanStart", [](Bytes j) { return CutAt(j, ScanData(j)); }, JpegError::Truncated},
    {"CutMidScan", [](Bytes j) { return CutAt(j, (ScanData(j) + j.size()) / 2); },
     JpegError::Truncated},
    {"CutBeforeEndOfImage", [](Bytes j) { return CutAt(j, j.size() - 2); }, JpegError::Truncated},
    {"RestartMarkerInScan",
     [](Bytes j) {
         const std::size_t middle = (ScanData(j) + j.size()) / 2;
         j[middle] = 0xFF;
         j[middle + 1] = 0xD3;
         return j;
     },
     JpegError::Corrupt},
    {"ScanNamesUnknownComponent",
     [](Bytes j) {
         j[JpegFiles::FindMarker(j, 0xDA) + 5] = 9;
         return j;
     },
     JpegError::Corrupt},
    {"HuffmanTableOvercounted",
     [](Bytes j) {
         // All 16 code-length counts of the first table at 255 describe impossible codes.
         const std::size_t dht = JpegFiles::FindMarker(j, 0xC4);
         for (std::size_t i = dht + 5; i < dht + 21; ++i)
             j[i] = 0xFF;
         return j;
     },
     JpegError::Corrupt},
    {"QuantisationTableMissing",
     [](Bytes j) {
         j[JpegFiles::FindMarker(j, 0xC0) + 12] = 3;
         return j;
     },
     JpegError::Corrupt},
};

class JpegDecoderDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(JpegDecoderDamage, IsAnErrorNotAPicture) {
    const auto result = DecodeJpeg(GetParam().Damage(JpegFiles::Fixture("flat-colours.jpg")));
    ASSERT_TRUE(result.IsError());
    EXPECT_EQ(result.Error(), GetParam().Expected) << Raster::JpegErrorText(result.Error());
}

INSTANTIATE_TEST_SUITE_P(Cases, JpegDecoderDamage, testing::ValuesIn(DamageCases),
                         [](const auto& test) { return test.param.Name; });

TEST(JpegDecoder, HeaderErrorsComeFromTheHeaderReader) {
    const auto result = DecodeJpeg(JpegFiles::Fixture("arithmetic.jpg"));
    ASSERT_TRUE(result.IsError());
    EXPECT_EQ(result.Error(), JpegError::Unsupported);
}

} // namespace
