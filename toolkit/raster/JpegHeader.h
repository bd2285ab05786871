#pragma once
// What a JPEG file says about itself before its first scan, read without a codec so that a
// picture can be sized, and an absurd one refused, before any pixel memory exists.

#include "toolkit/objects/Result.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Raster {

enum class JpegError {
    NotJpeg,     // no start-of-image marker
    Truncated,   // the data ends before the picture does
    BadMarker,   // a marker or segment that cannot stand where it stands
    ZeroSize,    // width or height 0 (a height given later by a DNL marker included)
    Unsupported, // valid, but not 8-bit Huffman-coded grey or three-component colour
    TooLarge,    // more pixels than the caller allows, or a side beyond any bitmap
    Corrupt,     // the codec found the tables or the coded data broken
    Stopped,     // whoever wanted the picture stopped its decode
};

std::string_view JpegErrorText(JpegError error);

struct JpegComponent {
    std::uint8_t Id = 0;
    std::uint8_t HorizontalSampling = 0;
    std::uint8_t VerticalSampling = 0;
};

struct JpegInfo {
    int Width = 0;
    int Height = 0;
    bool Progressive = false;
    // One component is grey, three are colour.
    std::vector<JpegComponent> Components;
};

// Walks the markers up to the frame header, checking every length against the bytes left.
Result<JpegInfo, JpegError> ReadJpegHeader(std::span<const std::uint8_t> bytes);
// The same, refused as TooLarge when the picture claims more than maxPixels pixels: what a
// decoder checks before it spends any memory.
Result<JpegInfo, JpegError> ReadJpegHeader(std::span<const std::uint8_t> bytes,
                                           std::uint64_t maxPixels);

} // namespace Raster
