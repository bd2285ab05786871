#pragma once
// A window's back buffer: a Bitmap of the client size that the portable code paints into and
// that is presented a rectangle at a time, through a shared-memory image (MIT-SHM) where the
// server takes one, else as a plain image sent over the connection.
//
// The first size is always a plain image, in ordinary memory: a new segment's pages cost the
// program and then the server a fault each (5-15 us a page on small VMs, milliseconds for a
// start-up frame), and that lay on the way to the first frame. The segment comes with the first
// new size. A plain image goes as one request, so the server never shows part of a frame.

#include "toolkit/platform/x11/X11Connection.h"
#include "toolkit/raster/Bitmap.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

namespace Platform::X11 {

class Surface {
public:
    explicit Surface(Connection& connection) : FConnection(connection) {}
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Makes the pixels `size` large; what they hold afterwards is undefined.
    void Resize(TSize size);
    TSize Size() const { return FPixels.Size(); }
    bool IsShared() const { return FSegment.shmaddr != nullptr; }

    // Waits until the server has read what was presented before, so painting cannot change a
    // frame that is still on its way.
    Raster::Bitmap& BeginPaint();
    bool PresentInFlight() const { return FPresentInFlight; }
    // The caller has waited for the server (XSync) since the last Present.
    void PresentArrived();
    void Present(::Window target, GC gc, const TRect& rect);

private:
    // A plain image's `rect`, whole rows, in one request; false where that cannot be.
    bool PutRowsAtOnce(::Window target, GC gc, const TRect& rect);
    std::size_t ScreenBytes() const;
    // Makes the segment's memory fit `bytes` of pixels, `slack` more allowed.
    void UsePages(std::size_t bytes, std::size_t slack);
    bool AttachSegment(std::size_t bytes);
    void DetachSegment();
    void DestroyImage();

    Connection& FConnection;
    Raster::Bitmap FPixels; // owns its words for a plain image, wraps the segment otherwise
    XImage* FImage = nullptr;
    XShmSegmentInfo FSegment{};
    std::size_t FSegmentBytes = 0;
    std::size_t FWrittenBytes = 0; // how far pixels may have been written since the last release
    bool FPresentInFlight = false;
};

} // namespace Platform::X11
