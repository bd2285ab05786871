#pragma once
// A colour JPEG as its decoder leaves it: full-size luma and half-size chroma planes (4:2:0), a
// third of the memory of 32-bit pixels. The scaler turns them into colours as it draws.

#include <cstdint>
#include <memory>

namespace Raster {

struct Plane {
    int Width = 0;
    int Height = 0;
    int Pitch = 0; // bytes from one row to the next, at least Width
    std::unique_ptr<std::uint8_t[]> Bytes;

    const std::uint8_t* Row(int y) const {
        return Bytes.get() + static_cast<std::ptrdiff_t>(y) * Pitch;
    }
};

// Cb and Cr hold one sample for each 2x2 block of luma, centred on it; an odd last row or column
// of luma shares the chroma of the pair it would complete.
struct YCbCrPicture {
    Plane Y, Cb, Cr;

    int Width() const { return Y.Width; }
    int Height() const { return Y.Height; }
};

} // namespace Raster
