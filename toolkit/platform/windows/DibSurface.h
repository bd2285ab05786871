#pragma once
// A top-down 32-bit DIB section selected into a memory DC: pixels that our portable code writes
// as a Raster::Bitmap and GDI reads (BitBlt to a window) or writes (ExtTextOutW) directly.

#include "toolkit/platform/windows/Win32.h"
#include "toolkit/raster/Bitmap.h"

namespace Platform::Win32 {

class DibSurface {
public:
    DibSurface() = default;
    ~DibSurface();
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    // New pixels, all zero, of this size; an empty size, or one the system cannot give memory
    // for, leaves an empty bitmap.
    void Resize(TSize size);
    TSize Size() const { return FPixels.Size(); }
    // Call GdiFlush() before writing when GDI drew or read the surface last.
    Raster::Bitmap& Pixels() { return FPixels; }
    HDC Dc() const { return FDc; }

private:
    void Release();

    HDC FDc = nullptr;
    HBITMAP FBitmap = nullptr;
    HGDIOBJ FPrevious = nullptr;
    Raster::Bitmap FPixels;
};

} // namespace Platform::Win32
