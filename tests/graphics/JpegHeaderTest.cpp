#include "toolkit/raster/JpegHeader.h"

#include "tests/graphics/JpegFiles.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using JpegFiles::Bytes;
using Raster::JpegError;
using Raster::ReadJpegHeader;

namespace {

struct Sampling {
    int Horizontal, Vertical;
};

struct HeaderCase {
    std::string Name;
    std::function<Bytes()> Load;
    int Width, Height;
    bool Progressive;
    std::vector<Sampling> Components;
    bool Interop = false; // reads the interop data
};

// Expected values as djpeg -verbose reports them for each file.
const HeaderCase HeaderCases[] = {
    {"InteropBaseline", JpegFiles::InteropPicture, 32, 32, false, {{2, 2}, {1, 1}, {1, 1}}, true},
    {"FlatColours",
     [] { return JpegFiles::Fixture("flat-colours.jpg"); },
     32,
     32,
     false,
     {{1, 1}, {1, 1}, {1, 1}}},
    {"Progressive",
     [] { return JpegFiles::Fixture("progressive.jpg"); },
     40,
     24,
     true,
     {{2, 2}, {1, 1}, {1, 1}}},
    {"Grey", [] { return JpegFiles::Fixture("grey.jpg"); }, 24, 16, false, {{1, 1}}},
};

class JpegHeaderFiles : public testing::TestWithParam<HeaderCase> {};

TEST_P(JpegHeaderFiles, ReportsTheFrame) {
    const HeaderCase& expected = GetParam();
    if (expected.Interop) FB_SKIP_WITHOUT_INTEROP();
    const auto result = ReadJpegHeader(expected.Load());
    ASSERT_TRUE(result) << Raster::JpegErrorText(result.Error());
    const Raster::JpegInfo& info = result.Value();
    EXPECT_EQ(info.Width, expected.Width);
    EXPECT_EQ(info.Height, expected.Height);
    EXPECT_EQ(info.Progressive, expected.Progressive);
    ASSERT_EQ(info.Components.size(), expected.Components.size());
    for (std::size_t i = 0; i < info.Components.size(); ++i) {
        EXPECT_EQ(info.Components[i].HorizontalSampling, expected.Components[i].Horizontal) << i;
        EXPECT_EQ(info.Components[i].VerticalSampling, expected.Components[i].Vertical) << i;
    }
}

// The names become part of the test names, so they must be unique and use only characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Files, JpegHeaderFiles, testing::ValuesIn(HeaderCases),
                         [](const auto& test) { return test.param.Name; });

// Offset 2 is just past the two-byte SOI marker. The file is taken by value, so the caller's copy
// stays as it was.
Bytes WithSegmentAfterSoi(Bytes jpeg, const Bytes& segment) {
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

TEST(JpegHeader, ReadsTheFrameBehindAnExifSegmentWithoutJfif) {
    Bytes jpeg = JpegFiles::Fixture("flat-colours.jpg");
    // Drop the JFIF segment, as cameras do, and put a small Exif segment in its place.
    const std::size_t jfifLength = std::size_t(jpeg[4]) << 8 | jpeg[5];
    jpeg.erase(jpeg.begin() + 2, jpeg.begin() + 2 + 2 + jfifLength);
    const Bytes exif = {0xFF, 0xE1, 0x00, 0x10, 'E', 'x', 'i', 'f', 0,
                        0,    'I',  'I',  0x2A, 0,   8,   0,   0,   0};
    const auto result = ReadJpegHeader(WithSegmentAfterSoi(jpeg, exif));
    ASSERT_TRUE(result);
    EXPECT_EQ(result.Value().Width, 32);
    EXPECT_EQ(result.Value().Height, 32);
}

void ExpectEveryCutBeforeTheFrameEndIsTruncation(const Bytes& jpeg) {
    // FindMarker returns the file size for a marker it does not find, so the minimum picks
    // whichever of baseline (C0) and progressive (C2) is present. The file must contain one of
    // them, since its length bytes are read next.
    const std::size_t sof =
        std::min(JpegFiles::FindMarker(jpeg, 0xC0), JpegFiles::FindMarker(jpeg, 0xC2));
    // With three components the length field is 8 + 3 * 3 = 17, so the frame header ends 19 bytes
    // after the start of its marker.
    const std::size_t frameEnd = sof + 2 + (std::size_t(jpeg[sof + 2]) << 8 | jpeg[sof + 3]);
    // Starts at 2 because a complete SOI is needed for the input to count as a JPEG at all; an
    // empty one is NotJpeg instead.
    for (std::size_t length = 2; length < frameEnd; ++length) {
        const auto result = ReadJpegHeader(std::span(jpeg.data(), length));
        ASSERT_TRUE(result.IsError()) << length;
        EXPECT_EQ(result.Error(), JpegError::Truncated) << length;
    }
    // The header reader must succeed on exactly this prefix, so it may not depend on anything
    // after the frame header.
    EXPECT_TRUE(ReadJpegHeader(std::span(jpeg.data(), frameEnd)));
}

TEST(JpegHeader, EveryCutBeforeTheFrameEndsIsTruncation) {
    ExpectEveryCutBeforeTheFrameEndIsTruncation(JpegFiles::Fixture("progressive.jpg"));
}

TEST(JpegHeaderInterop, EveryCutBeforeTheFrameEndsIsTruncation) {
    FB_SKIP_WITHOUT_INTEROP();
    ExpectEveryCutBeforeTheFrameEndIsTruncation(JpegFiles::InteropPicture());
}

// Each case spoils the flat-colours file (baseline, SOF0 after SOI, APP0 and two DQT) in one
// way.
struct MalformedCase {
    std::string Name;
    std::function<Bytes(Bytes)> Spoil;
    JpegError Expected;
};

// From this offset the cases count: +2 segment length, +4 sample precision, +5 height, +7 width,
// +9 component count, and from +10 three bytes per component, namely its id, sampling factors and
// quantisation table. Lengths and sizes are two bytes, high byte first.
std::size_t Sof(const Bytes& jpeg) {
    return JpegFiles::FindMarker(jpeg, 0xC0);
}

const MalformedCase MalformedCases[] = {
    {"Empty", [](Bytes) { return Bytes{}; }, JpegError::NotJpeg},
    {"PngSignature", [](Bytes) { return Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}; },
     JpegError::NotJpeg},
    {"OnlySoi",
     [](Bytes) {
         return Bytes{0xFF, 0xD8};
     },
     JpegError::Truncated},
    {"GarbageInsteadOfMarker",
     [](Bytes j) {
         j[2] = 0x00;
         return j;
     },
     JpegError::BadMarker},
    {"EndOfImageBeforeFrame",
     [](Bytes) {
         return Bytes{0xFF, 0xD8, 0xFF, 0xD9};
     },
     JpegError::BadMarker},
    {"ScanBeforeFrame",
     [](Bytes j) {
         // Turns the frame marker itself into a start of scan, so a scan turns up with no frame
         // before it.
         j[Sof(j) + 1] = 0xDA;
         return j;
     },
     JpegError::BadMarker},
    {"ReservedMarker",
     [](Bytes j) {
         j[3] = 0xC8;
         return j;
     },
     JpegError::BadMarker},
    {"SegmentLengthBelowTwo",
     [](Bytes j) {
         // A length of 1 is impossible, as the field counts its own two bytes.
         j[4] = 0;
         j[5] = 1;
         return j;
     },
     JpegError::BadMarker},
    {"SegmentLongerThanFile",
     [](Bytes j) {
         // The high byte alone claims at least 65280 bytes, more than the fixture has left.
         j[4] = 0xFF;
         return j;
     },
     JpegError::Truncated},
    {"FrameLengthDisagreesWithComponents",
     [](Bytes j) {
         // Two components need a length of 8 + 3 * 2 = 14, but the field still says 17 for three.
         j[Sof(j) + 9] = 2;
         return j;
     },
     JpegError::BadMarker},
    {"SamplingFactorZero",
     [](Bytes j) {
         // The high four bits are the horizontal factor and the low four the vertical one, each
         // valid from 1 to 4. This gives 0 and 1; the next case gives 5 and 1.
         j[Sof(j) + 11] = 0x01;
         return j;
     },
     JpegError::BadMarker},
    {"SamplingFactorFive",
     [](Bytes j) {
         j[Sof(j) + 11] = 0x51;
         return j;
     },
     JpegError::BadMarker},
    {"ZeroWidth",
     [](Bytes j) {
         j[Sof(j) + 7] = j[Sof(j) + 8] = 0;
         return j;
     },
     JpegError::ZeroSize},
    {"ZeroHeightLeftToDnl",
     [](Bytes j) {
         // JPEG lets a frame give height 0 and supply it later in a DNL segment; this reader is
         // expected to refuse that as ZeroSize.
         j[Sof(j) + 5] = j[Sof(j) + 6] = 0;
         return j;
     },
     JpegError::ZeroSize},
    {"TwelveBit",
     [](Bytes j) {
         j[Sof(j) + 4] = 12;
         return j;
     },
     JpegError::Unsupported},
    {"Lossless",
     [](Bytes j) {
         j[Sof(j) + 1] = 0xC3;
         return j;
     },
     JpegError::Unsupported},
    {"Arithmetic", [](Bytes) { return JpegFiles::Fixture("arithmetic.jpg"); },
     JpegError::Unsupported},
    {"FourComponents",
     [](Bytes) {
         // The length 20 agrees with four components (8 + 3 * 4) and the size is 16 x 16, so the
         // component count is the only reason left to refuse it.
         return Bytes{0xFF, 0xD8, 0xFF, 0xC0, 0,    20, 8, 0,    16, 0, 16,   4,
                      1,    0x11, 0,    2,    0x11, 0,  3, 0x11, 0,  4, 0x11, 0};
     },
     JpegError::Unsupported},
};

class JpegHeaderMalformed : public testing::TestWithParam<MalformedCase> {};

TEST_P(JpegHeaderMalformed, IsRefusedWithTheRightError) {
    const auto result = ReadJpegHeader(GetParam().Spoil(JpegFiles::Fixture("flat-colours.jpg")));
    ASSERT_TRUE(result.IsError());
    EXPECT_EQ(result.Error(), GetParam().Expected) << Raster::JpegErrorText(result.Error());
}

INSTANTIATE_TEST_SUITE_P(Cases, JpegHeaderMalformed, testing::ValuesIn(MalformedCases),
                         [](const auto& test) { return test.param.Name; });

TEST(JpegHeader, SkipsFillBytesBeforeAMarker) {
    Bytes jpeg = JpegFiles::Fixture("grey.jpg");
    // With the marker's own 0xFF this makes four in a row; the reader must take the last as the
    // start of the marker.
    jpeg.insert(jpeg.begin() + 2, {0xFF, 0xFF, 0xFF});
    const auto result = ReadJpegHeader(jpeg);
    ASSERT_TRUE(result);
    EXPECT_EQ(result.Value().Width, 24);
}

} // namespace
