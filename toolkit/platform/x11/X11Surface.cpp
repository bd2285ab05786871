#include "toolkit/platform/x11/X11Surface.h"

#include <X11/Xutil.h>
#include <algorithm>
#include <bit>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace Platform::X11 {

Surface::~Surface() {
    DestroyImage();
    DetachSegment();
}

void Surface::Resize(TSize size) {
    size = {std::max(size.Width, 1), std::max(size.Height, 1)};
    if (FImage && size == Size()) return;
    BeginPaint();
    DestroyImage();
    Display* display = FConnection.Handle();
    const std::size_t bytes = static_cast<std::size_t>(size.Width) * size.Height * 4;

    // A segment that is large enough is kept: shrinking, or growing back during a resize drag,
    // then costs no round trip.
    if (FConnection.SharedMemoryUsable() && (bytes <= FSegmentBytes || AttachSegment(bytes))) {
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

    FPixels = Raster::Bitmap(size.Width, size.Height);
    FImage = XCreateImage(
        display, FConnection.PixelVisual(), static_cast<unsigned>(FConnection.Depth()), ZPixmap, 0,
        reinterpret_cast<char*>(FPixels.Row(0)), static_cast<unsigned>(size.Width),
        static_cast<unsigned>(size.Height), 32, size.Width * 4);
    // Our words are native-endian; Xlib swaps them on the way when the server's order differs.
    FImage->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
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
        ErrorTrap trap(FConnection.Handle());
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

void Surface::Present(::Window target, GC gc, const TRect& rect) {
    const TRect clipped = rect.Intersect(FPixels.Bounds());
    if (clipped.IsEmpty() || !FImage) return;
    const auto width = static_cast<unsigned>(clipped.Width());
    const auto height = static_cast<unsigned>(clipped.Height());
    if (IsShared()) {
        XShmPutImage(FConnection.Handle(), target, gc, FImage, clipped.Left, clipped.Top,
                     clipped.Left, clipped.Top, width, height, False);
        FPresentInFlight = true;
    } else {
        // Xlib copies the pixels into its buffer before returning.
        XPutImage(FConnection.Handle(), target, gc, FImage, clipped.Left, clipped.Top, clipped.Left,
                  clipped.Top, width, height);
    }
}

} // namespace Platform::X11
