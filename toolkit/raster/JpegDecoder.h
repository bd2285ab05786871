#pragma once
// Decodes a JPEG file into a bitmap with libjpeg-turbo, refusing a picture that claims more pixels
// than allowed before any memory is spent on it: the codec itself has no such limit.

#include "toolkit/raster/Bitmap.h"
#include "toolkit/raster/JpegHeader.h"

#include <cstdint>
#include <span>

namespace Raster {

// Far above any board picture, and 256 MiB of pixels at most.
inline constexpr std::uint64_t MaxJpegPixels = 64 * 1024 * 1024;

// The pixels come out opaque, grey pictures as grey colour. Data that is damaged or ends early
// is an error, never a partly grey picture.
Result<Bitmap, JpegError> DecodeJpeg(std::span<const std::uint8_t> bytes,
                                     std::uint64_t maxPixels = MaxJpegPixels);

} // namespace Raster
