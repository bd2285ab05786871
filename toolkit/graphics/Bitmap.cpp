/*
 * Holds 32-bit pixels either in a buffer of its own or through a pointer to someone else's, with
 * one pixel pointer serving both cases.
 */
#include "toolkit/graphics/Bitmap.h"

#include <utility>

namespace Graphics {

// Sizes must not be negative. They are widened before multiplying, since a large product could
// overflow int.
Bitmap::Bitmap(int width, int height, std::uint32_t fill)
    : FOwned(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill),
      FPixels(FOwned.data()), FWidth(width), FHeight(height), FPitch(width) {}

// FOwned stays empty, so the caller's pixels must outlive the bitmap and are not freed with it.
Bitmap Bitmap::Wrap(std::uint32_t* pixels, int width, int height, int pitch) {
    Bitmap bitmap;
    bitmap.FPixels = pixels;
    bitmap.FWidth = width;
    bitmap.FHeight = height;
    bitmap.FPitch = pitch;
    return bitmap;
}

Bitmap::Bitmap(Bitmap&& other) noexcept { *this = std::move(other); }

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    // Moving a vector keeps its buffer, so a pointer into owned pixels stays valid.
    FOwned = std::move(other.FOwned);
    // The source is left with no pixels and zero sizes, not with a pointer into a buffer it has
    // given up.
    FPixels = std::exchange(other.FPixels, nullptr);
    FWidth = std::exchange(other.FWidth, 0);
    FHeight = std::exchange(other.FHeight, 0);
    FPitch = std::exchange(other.FPitch, 0);
    return *this;
}

} // namespace Graphics
