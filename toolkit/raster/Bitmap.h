#pragma once
// A 32-bit image: each pixel one native-endian word 0xAARRGGBB, premultiplied alpha, which is
// the byte order B, G, R, A that X11 ZPixmaps and Windows DIB sections use. A bitmap owns its
// pixels or wraps memory that a window system owns (a shared-memory XImage, a DIB section).

#include "toolkit/raster/Geometry.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string>

namespace Raster {

// The window systems stop at this many pixels a side; no bitmap of ours is larger.
inline constexpr int MaxBitmapSide = 32767;

// A bitmap beyond MaxBitmapSide, or one whose memory cannot be had: what() says which and how
// large, for the one line the application reports.
class BitmapError : public std::bad_alloc {
public:
    explicit BitmapError(std::string message) : FMessage(std::move(message)) {}
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

// The one line an allocation that failed is reported with: a bitmap says which one.
std::string OutOfMemory(const std::bad_alloc& error);

class Bitmap {
public:
    Bitmap() = default;
    // Both throw BitmapError, never abort, when the size is out of bounds or memory runs out.
    Bitmap(int width, int height, std::uint32_t fill = 0);
    // For a bitmap whose every pixel is about to be written: no pass over the memory first.
    static Bitmap Uninitialized(int width, int height);
    // Wraps memory it does not own; `pitch` is in pixels.
    static Bitmap Wrap(std::uint32_t* pixels, int width, int height, int pitch);

    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Pitch() const { return FPitch; }
    TSize Size() const { return {FWidth, FHeight}; }
    TRect Bounds() const { return {0, 0, FWidth, FHeight}; }
    bool IsEmpty() const { return FWidth <= 0 || FHeight <= 0; }

    std::uint32_t* Row(int y) { return FPixels + static_cast<std::ptrdiff_t>(y) * FPitch; }
    const std::uint32_t* Row(int y) const {
        return FPixels + static_cast<std::ptrdiff_t>(y) * FPitch;
    }
    std::uint32_t Pixel(int x, int y) const { return Row(y)[x]; }

private:
    std::unique_ptr<std::uint32_t[]> FOwned;
    std::uint32_t* FPixels = nullptr;
    int FWidth = 0;
    int FHeight = 0;
    int FPitch = 0;
};

constexpr std::uint32_t OpaqueRgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return 0xFF000000u | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}
constexpr std::uint8_t RedOf(std::uint32_t pixel) {
    return static_cast<std::uint8_t>(pixel >> 16);
}
constexpr std::uint8_t GreenOf(std::uint32_t pixel) {
    return static_cast<std::uint8_t>(pixel >> 8);
}
constexpr std::uint8_t BlueOf(std::uint32_t pixel) {
    return static_cast<std::uint8_t>(pixel);
}

} // namespace Raster
