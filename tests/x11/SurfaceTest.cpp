// Presents through both paths of the real server (shared memory and plain images) and reads
// back what the screen shows: a pattern, not a flat colour, so that a wrong pitch, a shifted
// rectangle or swapped channels all show. Needs a display: run under xsession.sh.

#include <gtest/gtest.h>
// Xlib's None and Bool are macros, which break gtest's headers if they come first.
#include "toolkit/platform/x11/X11Connection.h"
#include "toolkit/platform/x11/X11Surface.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using namespace Platform::X11;

// Distinct in every channel and position, and easy to recompute.
std::uint32_t PatternAt(int x, int y) {
    return Raster::OpaqueRgb(static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 5),
                             static_cast<std::uint8_t>((x + y) * 3 + 1));
}

constexpr std::uint32_t Untouched = Raster::OpaqueRgb(0x10, 0x20, 0x30);

// The shared memory this process holds pages of, in KiB.
long SharedMemoryHeldKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("RssShmem:", 0) == 0) return std::strtol(line.c_str() + 9, nullptr, 10);
    return 0;
}

class SurfaceTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        auto connection = Connection::Open();
        ASSERT_TRUE(connection) << DescribeFailure(connection.Error());
        FConnection = std::move(connection).Value();
        if (!UsesSharedMemory()) FConnection->GiveUpSharedMemory();

        Display* display = FConnection->Handle();
        XSetWindowAttributes attributes{};
        // Unmanaged, so no window manager moves or covers it.
        attributes.override_redirect = True;
        attributes.background_pixmap = None;
        attributes.border_pixel = 0;
        attributes.colormap = FConnection->PixelColormap();
        attributes.event_mask = ExposureMask;
        FWindow = XCreateWindow(display, FConnection->Root(), 0, 0, 400, 400, 0,
                                FConnection->Depth(), InputOutput, FConnection->PixelVisual(),
                                CWOverrideRedirect | CWBackPixmap | CWBorderPixel | CWColormap |
                                    CWEventMask,
                                &attributes);
        FGc = XCreateGC(display, FWindow, 0, nullptr);
        XMapWindow(display, FWindow);
        XEvent event;
        XWindowEvent(display, FWindow, ExposureMask, &event);
    }

    void TearDown() override {
        if (!FConnection) return;
        XFreeGC(FConnection->Handle(), FGc);
        XDestroyWindow(FConnection->Handle(), FWindow);
    }

    bool UsesSharedMemory() const { return GetParam(); }

    // A surface on the path under test at `size`: its first size is always a plain image, so a
    // shared one starts at its second.
    std::unique_ptr<Surface> SurfaceOfSize(TSize size) {
        auto surface = std::make_unique<Surface>(*FConnection);
        surface->Resize({size.Width + 1, size.Height});
        surface->Resize(size);
        EXPECT_EQ(surface->IsShared(), UsesSharedMemory());
        return surface;
    }

    // Fills the whole surface with `Untouched`, presents it, then paints the pattern everywhere
    // but presents only `rect`.
    void PresentPatternIn(Surface& surface, const TRect& rect) {
        Raster::Bitmap& pixels = surface.BeginPaint();
        for (int y = 0; y < pixels.Height(); ++y)
            for (int x = 0; x < pixels.Width(); ++x)
                pixels.Row(y)[x] = Untouched;
        surface.Present(FWindow, FGc, pixels.Bounds());
        Raster::Bitmap& again = surface.BeginPaint();
        for (int y = 0; y < again.Height(); ++y)
            for (int x = 0; x < again.Width(); ++x)
                again.Row(y)[x] = PatternAt(x, y);
        surface.Present(FWindow, FGc, rect);
        XSync(FConnection->Handle(), False);
    }

    // Every pixel of the window within `size`: the pattern inside `rect`, `Untouched` elsewhere.
    void ExpectScreen(TSize size, const TRect& rect) {
        XImage* image =
            XGetImage(FConnection->Handle(), FWindow, 0, 0, static_cast<unsigned>(size.Width),
                      static_cast<unsigned>(size.Height), AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        int wrong = 0;
        for (int y = 0; y < size.Height; ++y)
            for (int x = 0; x < size.Width; ++x) {
                const std::uint32_t expected =
                    (rect.Contains({x, y}) ? PatternAt(x, y) : Untouched) & 0xFFFFFF;
                const auto actual = static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
                if (actual != expected && ++wrong <= 3)
                    ADD_FAILURE() << "at " << x << "," << y << std::hex << ": expected " << expected
                                  << ", screen shows " << actual;
            }
        XDestroyImage(image);
        EXPECT_EQ(wrong, 0);
    }

    std::unique_ptr<Connection> FConnection;
    ::Window FWindow = 0;
    GC FGc = nullptr;
};

TEST_P(SurfaceTest, PresentsExactlyTheRectangleGiven) {
    const std::unique_ptr<Surface> surface = SurfaceOfSize({300, 200});
    const TRect rect{13, 7, 211, 150};
    PresentPatternIn(*surface, rect);
    ExpectScreen({300, 200}, rect);
}

// The first frame goes as a plain image; the next size takes the path under test, and both show
// what was painted.
TEST_P(SurfaceTest, ShowsTheFirstSizeAndTheNextOnTheirPaths) {
    Surface surface(*FConnection);
    surface.Resize({300, 200});
    EXPECT_FALSE(surface.IsShared());
    PresentPatternIn(surface, {13, 7, 211, 150});
    ExpectScreen({300, 200}, {13, 7, 211, 150});

    surface.Resize({310, 190});
    EXPECT_EQ(surface.IsShared(), UsesSharedMemory());
    PresentPatternIn(surface, {0, 0, 310, 190});
    ExpectScreen({310, 190}, {0, 0, 310, 190});
}

// After a shrink the segment is reused with a narrower row: the bitmap's pitch must follow.
TEST_P(SurfaceTest, KeepsRowsStraightWhenTheShapeChanges) {
    const std::unique_ptr<Surface> owned = SurfaceOfSize({300, 200});
    Surface& surface = *owned;
    surface.Resize({97, 311});
    ASSERT_EQ(surface.Size(), (TSize{97, 311}));
    PresentPatternIn(surface, {0, 0, 97, 311});
    ExpectScreen({97, 311}, {0, 0, 97, 311});

    surface.Resize({350, 120});
    PresentPatternIn(surface, {0, 0, 350, 120});
    ExpectScreen({350, 120}, {0, 0, 350, 120});
}

// A shrink gives the pages back to the system; growing again paints and shows correctly.
TEST_P(SurfaceTest, GivesBackMemoryWhenShrunk) {
    if (!UsesSharedMemory()) GTEST_SKIP() << "a plain image is the heap's to give back";
    if (const char* emulator = std::getenv("FB_EMULATOR"))
        GTEST_SKIP() << "under " << emulator << ", whose user mode takes madvise and does nothing";
    const std::unique_ptr<Surface> owned = SurfaceOfSize({1000, 1000});
    Surface& surface = *owned;
    PresentPatternIn(surface, {0, 0, 400, 400});
    const long large = SharedMemoryHeldKiB();
    surface.Resize({100, 100});
    EXPECT_LT(SharedMemoryHeldKiB(), large - 3000);

    surface.Resize({400, 400});
    PresentPatternIn(surface, {0, 0, 400, 400});
    ExpectScreen({400, 400}, {0, 0, 400, 400});
}

// The number the server gives the next request, Xlib's waiting ones numbered before it.
unsigned NextRequestNumber(Display* display) {
    XFlush(display);
    xcb_connection_t* xcb = XGetXCBConnection(display);
    const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(xcb);
    std::free(xcb_get_input_focus_reply(xcb, cookie, nullptr));
    return cookie.sequence + 1;
}

// A whole frame larger than one of Xlib's requests (256 KiB) still reaches the server as one
// request, which it draws at once: no screen ever shows part of it.
TEST_P(SurfaceTest, PutsAWholeFrameAsOneRequest) {
    Display* display = FConnection->Handle();
    const std::unique_ptr<Surface> surface = SurfaceOfSize({400, 400});
    Raster::Bitmap& pixels = surface->BeginPaint();
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x)
            pixels.Row(y)[x] = PatternAt(x, y);
    const unsigned first = NextRequestNumber(display);
    surface->Present(FWindow, FGc, pixels.Bounds());
    // Between the two askings: the put, and the second asking itself.
    EXPECT_EQ(NextRequestNumber(display) - first, 2u);
    ExpectScreen({400, 400}, {0, 0, 400, 400});
}

TEST_P(SurfaceTest, ClipsARectangleReachingPastTheSurface) {
    const std::unique_ptr<Surface> surface = SurfaceOfSize({120, 80});
    PresentPatternIn(*surface, {100, 60, 500, 500});
    ExpectScreen({120, 80}, {100, 60, 120, 80});
}

INSTANTIATE_TEST_SUITE_P(Paths, SurfaceTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& shared) {
                             return shared.param ? "SharedMemory" : "PlainImage";
                         });

} // namespace
