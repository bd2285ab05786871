#pragma once
// Decodes a JPEG file into a bitmap with libjpeg-turbo, refusing a picture that claims more pixels
// than allowed before any memory is spent on it: the codec itself has no such limit.

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/JpegHeader.h"
#include "toolkit/graphics/YCbCrPicture.h"

#include <cstdint>
#include <span>
#include <variant>

namespace Graphics {

// Far above any board picture, and 256 MiB of pixels at most.
inline constexpr std::uint64_t MaxJpegPixels = 64 * 1024 * 1024;

// The pixels come out opaque, grey pictures as grey colour. Data that is damaged or ends early
// is an error, never a partly grey picture.
Result<Bitmap, JpegError> DecodeJpeg(std::span<const std::uint8_t> bytes,
                                     std::uint64_t maxPixels = MaxJpegPixels);

// A picture to keep: the decoder's own planes where the file has 4:2:0 colour and the decoder
// gives them out, else opaque pixels as DecodeJpeg makes them. Errors as DecodeJpeg's.
using RetainedPicture = std::variant<Bitmap, YCbCrPicture>;
Result<RetainedPicture, JpegError> DecodeJpegToKeep(std::span<const std::uint8_t> bytes,
                                                    std::uint64_t maxPixels = MaxJpegPixels);

} // namespace Graphics
