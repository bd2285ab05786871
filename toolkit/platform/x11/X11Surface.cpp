#include "toolkit/platform/x11/X11Surface.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <bit>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <unistd.h>

namespace Platform::X11 {

Surface::~Surface() {
    DestroyImage();
    DetachSegment();
}

void Surface::Resize(TSize size) {
    size = {std::max(size.Width, 1), std::max(size.Height, 1)};
    if (FImage && size == Size()) return;
    const bool first = !FImage;
    BeginPaint();
    DestroyImage();
    Display* display = FConnection.Handle();
    const std::size_t bytes = static_cast<std::size_t>(size.Width) * size.Height * 4;

    // A segment holds a window as large as the screen from the start, with a quarter more than
    // the window needs: the system gives memory only to the pages written, so a larger window
    // costs no new segment and no round trip. Memory follows the window (see UsePages).
    const std::size_t slack = bytes / 4;
    if (!first && FConnection.SharedMemoryUsable() &&
        (bytes <= FSegmentBytes || AttachSegment(std::max(bytes, ScreenBytes()) + slack) ||
         AttachSegment(bytes + slack))) {
        UsePages(bytes, slack);
        FImage = XShmCreateImage(display, FConnection.PixelVisual(),
                                 static_cast<unsigned>(FConnection.Depth()), ZPixmap,
                                 FSegment.shmaddr, &FSegment, static_cast<unsigned>(size.Width),
                                 static_cast<unsigned>(size.Height));
        if (FImage) {
            FPixels = Raster::Bitmap::Wrap(reinterpret_cast<std::uint32_t*>(FSegment.shmaddr),
                                           size.Width, size.Height, FImage->bytes_per_line / 4);
            return;
        }
        DetachSegment();
    }

    // Every pixel is painted before any is presented: no pass over fresh pages before that.
    FPixels = Raster::Bitmap::Uninitialized(size.Width, size.Height);
    FImage = XCreateImage(
        display, FConnection.PixelVisual(), static_cast<unsigned>(FConnection.Depth()), ZPixmap, 0,
        reinterpret_cast<char*>(FPixels.Row(0)), static_cast<unsigned>(size.Width),
        static_cast<unsigned>(size.Height), 32, size.Width * 4);
    // Our words are native-endian; Xlib swaps them on the way when the server's order differs.
    FImage->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
}

std::size_t Surface::ScreenBytes() const {
    Display* display = FConnection.Handle();
    const int screen = DefaultScreen(display);
    return static_cast<std::size_t>(DisplayWidth(display, screen)) *
           static_cast<std::size_t>(DisplayHeight(display, screen)) * 4;
}

// Growing, the new pages are taken in one call, far cheaper than a fault for each as the pixels
// are painted (where the kernel cannot, the faults do it). Shrinking, the pages past the slack go
// back to the system once they are more than half as many again as those kept, so that a resize
// drag does not give back and take again at every step.
void Surface::UsePages(std::size_t bytes, std::size_t slack) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    auto pageRound = [page](std::size_t n) { return (n + page - 1) / page * page; };
    if (bytes > FWrittenBytes) {
        const std::size_t from = FWrittenBytes / page * page;
        madvise(FSegment.shmaddr + from, pageRound(bytes) - from, MADV_POPULATE_WRITE);
        FWrittenBytes = bytes;
        return;
    }
    const std::size_t keep = std::min(pageRound(bytes + slack), FSegmentBytes);
    if (FWrittenBytes <= keep + keep / 2) return;
    // Frees the pages and their backing store; they read as zeros when touched again.
    madvise(FSegment.shmaddr + keep, FSegmentBytes - keep, MADV_REMOVE);
    FWrittenBytes = keep;
}

bool Surface::AttachSegment(std::size_t bytes) {
    DetachSegment();
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return false;
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    FSegment.shmid = id;
    FSegment.shmaddr = static_cast<char*>(address);
    FSegment.readOnly = True;
    bool refused = false;
    {
        ErrorTrap trap(FConnection);
        XShmAttach(FConnection.Handle(), &FSegment);
        refused = trap.Failed();
    }
    // Marked for removal only once the server has it too, so that the segment goes away with
    // the last of us whichever way this process ends.
    shmctl(id, IPC_RMID, nullptr);
    if (refused) {
        shmdt(FSegment.shmaddr);
        FSegment = {};
        FConnection.GiveUpSharedMemory();
        return false;
    }
    FSegmentBytes = bytes;
    FWrittenBytes = 0;
    return true;
}

void Surface::DetachSegment() {
    if (!FSegment.shmaddr) return;
    XShmDetach(FConnection.Handle(), &FSegment);
    // The server must have let go before the memory does.
    XSync(FConnection.Handle(), False);
    shmdt(FSegment.shmaddr);
    FSegment = {};
    FSegmentBytes = 0;
}

void Surface::DestroyImage() {
    if (!FImage) return;
    // The pixels belong to FPixels or to the segment, not to the image.
    FImage->data = nullptr;
    XDestroyImage(FImage);
    FImage = nullptr;
    FPixels = {};
}

Raster::Bitmap& Surface::BeginPaint() {
    if (FPresentInFlight) {
        XSync(FConnection.Handle(), False);
        FPresentInFlight = false;
    }
    return FPixels;
}

void Surface::PresentArrived() {
    FPresentInFlight = false;
}

void Surface::Present(::Window target, GC gc, const TRect& rect) {
    const TRect clipped = rect.Intersect(FPixels.Bounds());
    if (clipped.IsEmpty() || !FImage) return;
    const auto width = static_cast<unsigned>(clipped.Width());
    const auto height = static_cast<unsigned>(clipped.Height());
    if (IsShared()) {
        XShmPutImage(FConnection.Handle(), target, gc, FImage, clipped.Left, clipped.Top,
                     clipped.Left, clipped.Top, width, height, False);
        FPresentInFlight = true;
    } else if (!PutRowsAtOnce(target, gc, clipped)) {
        // Xlib copies the pixels into its buffer before returning.
        XPutImage(FConnection.Handle(), target, gc, FImage, clipped.Left, clipped.Top, clipped.Left,
                  clipped.Top, width, height);
    }
}

// Xlib sends a plain image in requests of at most 256 KiB, and the server draws each as it
// arrives: a first frame would show from the top down, in strips. Whole rows, as a frame is,
// lie one after another in memory and go as one request instead (large ones through
// BIG-REQUESTS), drawn at once. Not where the server wants the other byte order (Xlib swaps
// then) or takes no request that large; a part of the rows is small and one of Xlib's anyway.
bool Surface::PutRowsAtOnce(::Window target, GC gc, const TRect& rect) {
    Display* display = FConnection.Handle();
    if (rect.Width() != FImage->width || FImage->byte_order != ImageByteOrder(display))
        return false;
    xcb_connection_t* xcb = XGetXCBConnection(display);
    const auto rowBytes = static_cast<std::size_t>(FImage->bytes_per_line);
    const std::size_t bytes = rowBytes * static_cast<std::size_t>(rect.Height());
    constexpr std::size_t RequestHead = 32; // the put's fields, with BIG-REQUESTS' longer length
    if (bytes + RequestHead > std::size_t{xcb_get_maximum_request_length(xcb)} * 4) return false;
    // Changes to the GC that Xlib still holds go first; its own requests precede ours anyway.
    XFlushGC(display, gc);
    xcb_put_image(
        xcb, XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_drawable_t>(target),
        static_cast<xcb_gcontext_t>(XGContextFromGC(gc)), static_cast<std::uint16_t>(FImage->width),
        static_cast<std::uint16_t>(rect.Height()), 0, static_cast<std::int16_t>(rect.Top), 0,
        static_cast<std::uint8_t>(FConnection.Depth()), static_cast<std::uint32_t>(bytes),
        reinterpret_cast<const std::uint8_t*>(FImage->data) + rowBytes * rect.Top);
    return true;
}

} // namespace Platform::X11
