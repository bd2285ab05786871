// TPicture's registry of graphic classes and the JPEG picture class, on real JPEG bytes.

#include "tests/graphics/JpegFiles.h"
#include "toolkit/graphics/JpegImage.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using JpegFiles::Bytes;

// A payload as a picture control stores it: class name, 4-byte length, the file.
Bytes Payload(const std::string& className, const Bytes& file, std::size_t claimedLength) {
    Bytes payload;
    payload.reserve(1 + className.size() + 4 + file.size());
    payload.push_back(static_cast<std::uint8_t>(className.size()));
    payload.insert(payload.end(), className.begin(), className.end());
    for (int shift = 0; shift < 32; shift += 8)
        payload.push_back(static_cast<std::uint8_t>(claimedLength >> shift));
    payload.insert(payload.end(), file.begin(), file.end());
    return payload;
}

Bytes Payload(const std::string& className, const Bytes& file) {
    return Payload(className, file, file.size());
}

class Picture : public testing::Test {
protected:
    Picture() { Classes.Add(JpegClassA); }
    // Edition A's library's picture classes.
    TGraphicClasses Classes;
};

// The cases on the real picture the library wrote.
class PictureInterop : public Picture {
protected:
    void SetUp() override { FB_SKIP_WITHOUT_INTEROP(); }
};

TEST_F(PictureInterop, ReadsTheRealPayloadAndStartsItsOneDecode) {
    TPicture picture(&Classes);
    const Bytes payload = TestData::ReadBytes(TestData::InteropDir() / "picture/jpeg-payload.bin");
    ASSERT_TRUE(picture.SetData(payload));
    auto* jpeg = dynamic_cast<TJPEGImage*>(picture.Graphic());
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->Width(), 32);
    EXPECT_EQ(jpeg->Height(), 32);
    EXPECT_EQ(jpeg->DecodeCount(), 1); // started at once, on a worker, and never again
}

TEST_F(Picture, FindsClassesByExactName) {
    EXPECT_EQ(Classes.Find("TJPEGImage"), &JpegClassA);
    EXPECT_EQ(Classes.Find("TJpegImage"), nullptr);
    EXPECT_EQ(Classes.Find("tjpegimage"), nullptr);
}

TEST_F(PictureInterop, AnUnregisteredClassLeavesItEmptyWithoutError) {
    const Bytes file = JpegFiles::InteropPicture();
    for (const char* name : {"TJpegImage", "TPngImage", ""}) {
        TPicture picture(&Classes);
        EXPECT_TRUE(picture.SetData(Payload(name, file))) << name;
        EXPECT_EQ(picture.Graphic(), nullptr) << name;
    }
}

TEST_F(PictureInterop, MalformedPayloadsAreRefused) {
    const Bytes file = JpegFiles::InteropPicture();
    Bytes nameTooLong{40, 'T', 'J'};
    const Bytes cases[] = {
        {},                                           // nothing at all
        nameTooLong,                                  // class name past the end
        Payload("TJPEGImage", {}, 0),                 // fine so far: an empty file ...
        Payload("TJPEGImage", file, file.size() + 1), // length past the end
        Payload("TJPEGImage", file, file.size() - 1), // bytes after the file
        {10, 'T', 'J', 'P', 'E', 'G', 'I', 'm', 'a', 'g', 'e', 1, 0}, // length cut short
    };
    const bool accepted[] = {false, false, true, false, false, false};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        TPicture picture(&Classes);
        EXPECT_EQ(picture.SetData(cases[i]), accepted[i]) << i;
    }
}

// A canvas of one colour, to see whether drawing changed anything.
struct Target {
    Raster::Bitmap Surface{40, 40, 0xFF123456};
    bool Untouched() const {
        for (int y = 0; y < Surface.Height(); ++y)
            for (int x = 0; x < Surface.Width(); ++x)
                if (Surface.Pixel(x, y) != 0xFF123456) return false;
        return true;
    }
};

TEST_F(PictureInterop, DecodesOnceOnFirstDrawAndFillsTheRectangle) {
    TPicture picture(&Classes);
    ASSERT_TRUE(picture.SetData(Payload("TJPEGImage", JpegFiles::InteropPicture())));
    auto& jpeg = dynamic_cast<TJPEGImage&>(*picture.Graphic());
    for (TRect rect : {TRect{3, 5, 23, 40}, TRect{3, 5, 23, 40}, TRect{0, 0, 40, 10}}) {
        Target target;
        Graphics::Canvas canvas(target.Surface, target.Surface.Bounds());
        jpeg.Draw(canvas, rect);
        // Stretched into the rectangle: every pixel of it is the picture's, none outside.
        int inside = 0, outside = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                (rect.Contains({x, y}) ? inside : outside) +=
                    target.Surface.Pixel(x, y) != 0xFF123456;
        EXPECT_EQ(inside, rect.Width() * rect.Height());
        EXPECT_EQ(outside, 0);
    }
    EXPECT_EQ(jpeg.DecodeCount(), 1);
}

// A drawing may find the damage only after it has drawn the rows above it; then it says so, for
// the painter to paint the place again, and from then on the picture draws nothing.
TEST_F(PictureInterop, CorruptAndTruncatedFilesDrawNothing) {
    Bytes corrupt = JpegFiles::InteropPicture();
    for (std::size_t i = corrupt.size() / 2; i < corrupt.size() - 2; ++i)
        corrupt[i] = 0xFF;
    Bytes truncated = JpegFiles::InteropPicture();
    truncated.resize(truncated.size() / 2);
    const Bytes notJpeg(300, 0x42);
    for (const Bytes* file : std::initializer_list<const Bytes*>{&corrupt, &truncated, &notJpeg}) {
        TPicture picture(&Classes);
        ASSERT_TRUE(picture.SetData(Payload("TJPEGImage", *file)));
        Target first;
        Graphics::Canvas firstCanvas(first.Surface, first.Surface.Bounds());
        picture.Graphic()->Draw(firstCanvas, {0, 0, 40, 40});
        EXPECT_TRUE(first.Untouched() || firstCanvas.Unfinished());
        EXPECT_FALSE(picture.Graphic()->IsOpaque());
        Target again;
        Graphics::Canvas canvas(again.Surface, again.Surface.Bounds());
        picture.Graphic()->Draw(canvas, {0, 0, 40, 40});
        EXPECT_TRUE(again.Untouched());
        EXPECT_FALSE(canvas.Unfinished());
        EXPECT_LE(dynamic_cast<TJPEGImage&>(*picture.Graphic()).DecodeCount(), 1);
    }
}

// More pictures than workers, read at once: those dropped undrawn wait for their decodes, and
// the last read, drawn first, waits its turn behind the others; each decodes once, the damaged
// ones to nothing.
TEST_F(PictureInterop, ManyPicturesReadAtOnceAllDecodeOrGoSafely) {
    const Bytes sound = JpegFiles::InteropPicture();
    Bytes truncated = sound;
    truncated.resize(truncated.size() / 2);
    std::vector<std::unique_ptr<TPicture>> pictures;
    for (int i = 0; i < 12; ++i) {
        pictures.push_back(std::make_unique<TPicture>(&Classes));
        ASSERT_TRUE(pictures.back()->SetData(Payload("TJPEGImage", i % 3 ? sound : truncated)));
    }
    for (int i = 0; i < 12; i += 4)
        pictures[i].reset();
    for (int i = 11; i >= 0; --i) {
        if (!pictures[i]) continue;
        Target target;
        Graphics::Canvas canvas(target.Surface, target.Surface.Bounds());
        auto& jpeg = dynamic_cast<TJPEGImage&>(*pictures[i]->Graphic());
        jpeg.Draw(canvas, {0, 0, 40, 40});
        EXPECT_EQ(target.Untouched() || canvas.Unfinished(), i % 3 == 0) << i;
        EXPECT_EQ(jpeg.DecodeCount(), 1) << i;
    }
}

} // namespace
