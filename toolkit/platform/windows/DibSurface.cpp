/*
 * Keeps one memory DC, made on first need, and swaps DIB sections in and out of it as the size
 * changes, while FPixels views the selected section's memory.
 */
#include "toolkit/platform/windows/DibSurface.h"

namespace Platform::Win32 {

DibSurface::~DibSurface() {
    // Needs FDc alive to deselect the bitmap, so it comes before DeleteDC.
    Release();
    if (FDc) DeleteDC(FDc);
}

void DibSurface::Resize(TSize size) {
    // An unchanged size keeps the section and whatever is drawn in it.
    if (size == Size() && FBitmap) return;
    Release();
    if (size.Width <= 0 || size.Height <= 0) return;
    if (!FDc) FDc = CreateCompatibleDC(nullptr);
    if (!FDc) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size.Width;
    info.bmiHeader.biHeight = -size.Height; // negative: rows top to bottom, as a Bitmap has them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    FBitmap = CreateDIBSection(FDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!FBitmap || !bits) {
        FBitmap = nullptr;
        return;
    }
    FPrevious = SelectObject(FDc, FBitmap);
    // 32-bit DIB rows need no padding: the pitch is the width.
    FPixels = Raster::Bitmap::Wrap(static_cast<std::uint32_t*>(bits), size.Width, size.Height,
                                   size.Width);
}

void DibSurface::Release() {
    FPixels = Raster::Bitmap();
    if (!FBitmap) return;
    // GDI does not delete a bitmap still selected into a DC, so the DC's original one goes back
    // first.
    SelectObject(FDc, FPrevious);
    DeleteObject(FBitmap);
    FBitmap = nullptr;
    FPrevious = nullptr;
}

} // namespace Platform::Win32
