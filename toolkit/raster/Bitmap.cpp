#include "toolkit/raster/Bitmap.h"

#include <algorithm>
#include <utility>

namespace Raster {

std::string OutOfMemory(const std::bad_alloc& error) {
    if (const auto* bitmap = dynamic_cast<const BitmapError*>(&error)) return bitmap->what();
    return "out of memory";
}

Bitmap Bitmap::Uninitialized(int width, int height) {
    const std::string size = std::to_string(width) + 'x' + std::to_string(height);
    if (width < 0 || height < 0 || width > MaxBitmapSide || height > MaxBitmapSide)
        throw BitmapError("a bitmap of " + size + " pixels is beyond " +
                          std::to_string(MaxBitmapSide) + " a side");
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    Bitmap bitmap;
    bitmap.FOwned.reset(new (std::nothrow) std::uint32_t[pixels]);
    if (!bitmap.FOwned && pixels > 0)
        throw BitmapError("out of memory for a bitmap of " + size + " pixels (" +
                          std::to_string(pixels * 4 >> 20) + " MiB)");
    bitmap.FPixels = bitmap.FOwned.get();
    bitmap.FWidth = width;
    bitmap.FHeight = height;
    bitmap.FPitch = width;
    return bitmap;
}

Bitmap::Bitmap(int width, int height, std::uint32_t fill) : Bitmap(Uninitialized(width, height)) {
    std::fill(FPixels, FPixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
              fill);
}

Bitmap Bitmap::Wrap(std::uint32_t* pixels, int width, int height, int pitch) {
    // FOwned stays null, so destroying the result frees nothing; the memory must outlive its use.
    Bitmap bitmap;
    bitmap.FPixels = pixels;
    bitmap.FWidth = width;
    bitmap.FHeight = height;
    bitmap.FPitch = pitch;
    return bitmap;
}

Bitmap::Bitmap(Bitmap&& other) noexcept {
    *this = std::move(other);
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    // Moving the owned buffer keeps its address, so the pixel pointer stays valid.
    FOwned = std::move(other.FOwned);
    // The source is left 0 by 0 without pixels, so it keeps no pointer into the buffer.
    FPixels = std::exchange(other.FPixels, nullptr);
    FWidth = std::exchange(other.FWidth, 0);
    FHeight = std::exchange(other.FHeight, 0);
    FPitch = std::exchange(other.FPitch, 0);
    return *this;
}

} // namespace Raster
