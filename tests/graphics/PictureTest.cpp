// TPicture's registry of graphic classes and the JPEG picture class, on real JPEG bytes: the
// board's own pictures, damaged ones made from them, and the real payload of the interop data.

#include "tests/graphics/JpegFiles.h"
#include "toolkit/graphics/JpegImage.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <string>
#include <thread>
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

Bytes Asset(int id) {
    return TestData::ReadBytes(std::string(FB_ASSETS_DIR) + "/P" + std::to_string(id) + ".jpg");
}

// A wait that should end soon: one that does not ends the whole run at once, saying so, rather
// than hang it.
template <typename Work>
void WithinWatchdog(Work work, const char* what) {
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    std::thread runner(std::move(task));
    if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        std::fprintf(stderr, "watchdog: %s never returned\n", what);
        std::_Exit(1);
    }
    runner.join();
    done.get();
}

class Picture : public testing::Test {
protected:
    Picture() { Classes.Add(JpegClassA); }
    // Edition A's library's picture classes.
    TGraphicClasses Classes;
    // Last, so that they end before the pictures' classes go.
    Graphics::JobPool Jobs;
};

// The cases on the real picture the library wrote.
class PictureInterop : public Picture {
protected:
    void SetUp() override { FB_SKIP_WITHOUT_INTEROP(); }
};

TEST_F(PictureInterop, ReadsTheRealPayloadAndStartsItsOneDecode) {
    TPicture picture(&Classes, &Jobs);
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
        TPicture picture(&Classes, &Jobs);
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
        TPicture picture(&Classes, &Jobs);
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
    TPicture picture(&Classes, &Jobs);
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

// The data a TJPEGImage reads: a 4-byte length, then the file.
Bytes Data(const Bytes& file) {
    Bytes data = Payload("", file);
    data.erase(data.begin());
    return data;
}

// The board's background, damaged where each case says.
Bytes Damaged(const char* how) {
    Bytes file = Asset(0);
    const std::string_view damage = how;
    if (damage == "no start marker") {
        file[0] = file[1] = 0;
    } else if (damage == "a width of 0") {
        const std::size_t frame = JpegFiles::FindMarker(file, 0xC0);
        file[frame + 7] = file[frame + 8] = 0;
    } else if (damage == "a quantisation table it never defines") {
        const std::size_t frame = JpegFiles::FindMarker(file, 0xC0);
        file[frame + 12] = 3; // the luma's table
    } else if (damage == "cut off in its scan") {
        file.resize(file.size() * 9 / 10);
    }
    return file;
}

Result<void, Raster::JpegError> ThrowingDecoder(std::span<const std::uint8_t>,
                                                Platform::RetainedPicture&,
                                                const Platform::RowsDecoded&) {
    throw std::bad_alloc(); // as memory for the picture's planes that cannot be had
}

struct Fault {
    const char* Damage;
    TJPEGImage::Decoder Decoder;
    // Found in the header as the data is read, before any decode.
    bool AtReading;
    // Found after rows of the picture were decoded and drawn.
    bool AfterRows;
    const char* Said;
};

const Fault Faults[] = {
    {"no start marker", &TJPEGImage::PlatformDecoder, true, false, "not a JPEG file"},
    {"a width of 0", &TJPEGImage::PlatformDecoder, true, false, "no width or no height"},
    {"a quantisation table it never defines", &TJPEGImage::PlatformDecoder, false, false,
     "corrupt"},
    {"cut off in its scan", &TJPEGImage::PlatformDecoder, false, true, "ends too early"},
    {"", &ThrowingDecoder, false, false, "out of memory"},
};

// Each fault, drawn whole and with only the top band in the clip: the drawing returns, what it
// drew shows only where it says so (the painter then paints the place again), from then on the
// picture draws nothing, and why is told once.
TEST_F(Picture, EveryDecoderFaultEndsTheDrawingAndIsToldOnce) {
    for (const Fault& fault : Faults)
        for (const TRect clip : {TRect{0, 0, 40, 40}, TRect{0, 0, 40, 8}}) {
            SCOPED_TRACE(std::string(fault.Damage) +
                         (fault.Decoder == &ThrowingDecoder ? "a decoder that throws" : "") +
                         (clip.Bottom == 8 ? ", top band" : ", whole"));
            TJPEGImage jpeg(Jobs, fault.Decoder);
            ASSERT_TRUE(jpeg.ReadData(Data(Damaged(fault.Damage))));
            EXPECT_EQ(jpeg.Header().has_value(), !fault.AtReading);
            Target first;
            Graphics::Canvas firstCanvas(first.Surface, clip);
            WithinWatchdog([&] { jpeg.Draw(firstCanvas, {0, 0, 40, 40}); }, "a drawing");
            EXPECT_EQ(first.Untouched(), !fault.AfterRows);
            EXPECT_EQ(firstCanvas.Unfinished(), !fault.AtReading);
            EXPECT_FALSE(jpeg.IsOpaque());
            EXPECT_NE(jpeg.TakeFailure().find(fault.Said), std::string::npos);

            Target again;
            Graphics::Canvas canvas(again.Surface, again.Surface.Bounds());
            jpeg.Draw(canvas, {0, 0, 40, 40});
            EXPECT_TRUE(again.Untouched());
            EXPECT_FALSE(canvas.Unfinished());
            EXPECT_EQ(jpeg.TakeFailure(), "");
        }
}

Raster::Bitmap Drawn(TJPEGImage& jpeg) {
    Raster::Bitmap surface(40, 40, 0xFF123456);
    Graphics::Canvas canvas(surface, surface.Bounds());
    jpeg.Draw(canvas, {0, 0, 40, 40});
    return surface;
}

bool Same(const Raster::Bitmap& a, const Raster::Bitmap& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

// Read again while the first decode runs, a picture shows the second file, exactly as a picture
// that only ever read the second; the first decode's pixels are its own.
TEST_F(Picture, ASecondReadingDrawsAsTheSecondAlone) {
    const Bytes first = Asset(0), second = Asset(3);
    TJPEGImage alone(Jobs);
    ASSERT_TRUE(alone.ReadData(Data(second)));
    const Raster::Bitmap expected = Drawn(alone);
    for (int round = 0; round < 10; ++round) {
        TJPEGImage twice(Jobs);
        ASSERT_TRUE(twice.ReadData(Data(first)));
        if (round % 2) (void)Drawn(twice); // and once after the first was drawn
        ASSERT_TRUE(twice.ReadData(Data(second)));
        EXPECT_EQ(twice.Width(), alone.Width());
        EXPECT_TRUE(Same(Drawn(twice), expected)) << round;
        EXPECT_EQ(twice.DecodeCount(), 1);
    }
}

std::atomic<bool> EndlessDecodeStarted = false;
std::atomic<bool> EndlessDecodeStopped = false;

// Decodes nothing for a minute, unless it is told the rest is no longer wanted.
Result<void, Raster::JpegError> EndlessDecoder(std::span<const std::uint8_t>,
                                               Platform::RetainedPicture& picture,
                                               const Platform::RowsDecoded& rowsDecoded) {
    picture.emplace<Raster::Bitmap>(1, 1);
    EndlessDecodeStarted = true;
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < end) {
        if (!rowsDecoded(0)) {
            EndlessDecodeStopped = true;
            return Raster::JpegError::Stopped;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return {};
}

TEST_F(Picture, APictureDroppedWhileItDecodesCancelsTheDecodeWithoutWaiting) {
    auto jpeg = std::make_unique<TJPEGImage>(Jobs, &EndlessDecoder);
    ASSERT_TRUE(jpeg->ReadData(Data(Asset(5))));
    WithinWatchdog(
        [] {
            while (!EndlessDecodeStarted)
                std::this_thread::yield();
        },
        "the decode's start");
    WithinWatchdog([&] { jpeg.reset(); }, "a picture's destructor");
    WithinWatchdog(
        [] {
            while (!EndlessDecodeStopped)
                std::this_thread::yield();
        },
        "the cancelled decode");
}

// A job that waits before its work (the font system's start after the first frame) is cut short
// when the application ends: the end does not wait out the pause, and the work never runs.
TEST_F(Picture, EndingTheJobsCutsAPauseShort) {
    std::atomic<bool> worked = false;
    (void)Jobs.StartAlone([&](Graphics::Job& job) {
        if (job.Pause(std::chrono::hours(1))) worked = true;
    });
    WithinWatchdog([&] { Jobs.End(); }, "the end of the jobs during a pause");
    EXPECT_FALSE(worked);
}

// A decode started once its workers have ended runs where it is started, and is drawn.
TEST_F(Picture, ADecodeStartedAfterTheWorkersEndedStillRuns) {
    Jobs.End();
    TJPEGImage jpeg(Jobs);
    ASSERT_TRUE(jpeg.ReadData(Data(Asset(5))));
    Target target;
    Graphics::Canvas canvas(target.Surface, target.Surface.Bounds());
    jpeg.Draw(canvas, {0, 0, 40, 40});
    EXPECT_FALSE(target.Untouched());
    EXPECT_TRUE(jpeg.IsOpaque());
}

// More pictures than workers, read at once: those dropped undrawn cancel their decodes, and
// the last read, drawn first, waits its turn behind the others; each decodes once, the damaged
// ones to nothing.
TEST_F(Picture, ManyPicturesReadAtOnceAllDecodeOrGoSafely) {
    Bytes truncated = Asset(1);
    truncated.resize(truncated.size() / 2);
    std::vector<std::unique_ptr<TPicture>> pictures;
    for (int i = 0; i < 12; ++i) {
        pictures.push_back(std::make_unique<TPicture>(&Classes, &Jobs));
        ASSERT_TRUE(
            pictures.back()->SetData(Payload("TJPEGImage", i % 3 ? Asset(i % 6) : truncated)));
    }
    for (int i = 0; i < 12; i += 4)
        pictures[i].reset();
    for (int i = 11; i >= 0; --i) {
        if (!pictures[i]) continue;
        Target target;
        Graphics::Canvas canvas(target.Surface, target.Surface.Bounds());
        auto& jpeg = dynamic_cast<TJPEGImage&>(*pictures[i]->Graphic());
        WithinWatchdog([&] { jpeg.Draw(canvas, {0, 0, 40, 40}); }, "a drawing");
        EXPECT_EQ(target.Untouched() || canvas.Unfinished(), i % 3 == 0) << i;
        EXPECT_EQ(jpeg.DecodeCount(), 1) << i;
    }
}

} // namespace
