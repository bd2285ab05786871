#include "toolkit/raster/JpegHeader.h"

#include "toolkit/objects/ByteOrder.h"
#include "toolkit/raster/Bitmap.h"

#include <cstddef>
#include <utility>

namespace Raster {

std::string_view JpegErrorText(JpegError error) {
    switch (error) {
    case JpegError::NotJpeg:
        return "not a JPEG file";
    case JpegError::Truncated:
        return "the JPEG data ends too early";
    case JpegError::BadMarker:
        return "the JPEG data has a malformed marker or segment";
    case JpegError::ZeroSize:
        return "the JPEG picture has no width or no height";
    case JpegError::Unsupported:
        return "the JPEG coding is not supported (only 8-bit Huffman-coded grey or colour)";
    case JpegError::TooLarge:
        return "the JPEG picture has too many pixels";
    case JpegError::Corrupt:
        return "the JPEG data is corrupt";
    case JpegError::Stopped:
        return "the JPEG decode was stopped";
    }
    return "unknown JPEG error";
}

namespace {

enum Marker : std::uint8_t {
    Sof0Baseline = 0xC0,
    Sof1Extended = 0xC1,
    Sof2Progressive = 0xC2,
    Sof3Lossless = 0xC3,
    Dht = 0xC4,
    Sof5 = 0xC5,
    Sof7 = 0xC7,
    Sof9Arithmetic = 0xC9,
    Sof11 = 0xCB,
    Dac = 0xCC,
    Sof13 = 0xCD,
    Sof15 = 0xCF,
    Dnl = 0xDC,
    Dqt = 0xDB,
    Dri = 0xDD,
    App0 = 0xE0,
    App15 = 0xEF,
    Com = 0xFE,
};

// Segments that may come before the frame header and carry nothing the frame needs.
bool IsSkippedSegment(std::uint8_t marker) {
    // Dht and Dac sit among the frame codes 0xC0 to 0xCF, so they are named here and left out of
    // the ranges in IsUnsupportedFrame.
    return marker == Dht || marker == Dac || marker == Dqt || marker == Dri || marker == Dnl ||
           (marker >= App0 && marker <= App15) || marker == Com;
}

bool IsUnsupportedFrame(std::uint8_t marker) {
    return marker == Sof3Lossless || (marker >= Sof5 && marker <= Sof7) ||
           (marker >= Sof9Arithmetic && marker <= Sof11) || (marker >= Sof13 && marker <= Sof15);
}

Result<JpegInfo, JpegError> ReadFrame(std::uint8_t marker, std::span<const std::uint8_t> payload,
                                      JpegInfo info) {
    if (payload.size() < 6) return JpegError::BadMarker;
    const std::size_t componentCount = payload[5];
    if (payload.size() != 6 + 3 * componentCount || componentCount == 0)
        return JpegError::BadMarker;
    if (payload[0] != 8) return JpegError::Unsupported;
    info.Height = ReadBigEndian<std::uint16_t>(&payload[1]);
    info.Width = ReadBigEndian<std::uint16_t>(&payload[3]);
    if (info.Width == 0 || info.Height == 0) return JpegError::ZeroSize;
    if (componentCount != 1 && componentCount != 3) return JpegError::Unsupported;
    info.Progressive = marker == Sof2Progressive;
    for (std::size_t i = 0; i < componentCount; ++i) {
        const std::uint8_t* entry = &payload[6 + 3 * i];
        const JpegComponent component{entry[0], static_cast<std::uint8_t>(entry[1] >> 4),
                                      static_cast<std::uint8_t>(entry[1] & 0x0F)};
        if (component.HorizontalSampling < 1 || component.HorizontalSampling > 4 ||
            component.VerticalSampling < 1 || component.VerticalSampling > 4)
            return JpegError::BadMarker;
        info.Components.push_back(component);
    }
    return info;
}

} // namespace

Result<JpegInfo, JpegError> ReadJpegHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) return JpegError::NotJpeg;
    JpegInfo info;
    std::size_t position = 2;
    for (;;) {
        if (position >= bytes.size()) return JpegError::Truncated;
        if (bytes[position] != 0xFF) return JpegError::BadMarker;
        // Any number of 0xFF fill bytes may precede a marker code.
        while (position < bytes.size() && bytes[position] == 0xFF)
            ++position;
        if (position >= bytes.size()) return JpegError::Truncated;
        const std::uint8_t marker = bytes[position++];
        if (IsUnsupportedFrame(marker)) return JpegError::Unsupported;
        const bool isFrame =
            marker == Sof0Baseline || marker == Sof1Extended || marker == Sof2Progressive;
        // Includes a scan, an end of image or a restart before any frame header.
        if (!isFrame && !IsSkippedSegment(marker)) return JpegError::BadMarker;

        if (bytes.size() - position < 2) return JpegError::Truncated;
        const std::uint16_t length = ReadBigEndian<std::uint16_t>(&bytes[position]);
        if (length < 2) return JpegError::BadMarker;
        if (bytes.size() - position < length) return JpegError::Truncated;
        const auto payload = bytes.subspan(position + 2, length - 2u);
        position += length;

        if (isFrame) return ReadFrame(marker, payload, std::move(info));
    }
}

Result<JpegInfo, JpegError> ReadJpegHeader(std::span<const std::uint8_t> bytes,
                                           std::uint64_t maxPixels) {
    JpegInfo info = TRY(ReadJpegHeader(bytes));
    // No bitmap of ours is larger than the window systems' limit, whatever the pixel budget.
    if (std::uint64_t(info.Width) * std::uint64_t(info.Height) > maxPixels ||
        info.Width > MaxBitmapSide || info.Height > MaxBitmapSide)
        return JpegError::TooLarge;
    return info;
}

} // namespace Raster
