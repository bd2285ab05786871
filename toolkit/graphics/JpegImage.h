#pragma once
// The JPEG picture class. Reading examines the file's header and starts decoding the picture on
// a worker thread, once, so that it overlaps the rest of start-up; the first drawing waits for
// it, and the decoded picture is kept, as the decoder's planes where it has them. Every drawing
// scales the part it shows straight from it.

#include "toolkit/graphics/Picture.h"
#include "toolkit/platform/Platform.h"
#include "toolkit/raster/JpegHeader.h"

#include <future>
#include <optional>
#include <vector>

class TJPEGImage : public TGraphic {
    FB_CLASS()
public:
    // Its data: a 4-byte little-endian length and that many bytes of JPEG file.
    bool ReadData(std::span<const std::uint8_t> data) override;
    void Draw(Graphics::Canvas& canvas, const TRect& rect) override;
    int Width() const override { return FHeader ? FHeader->Width : 0; }
    int Height() const override { return FHeader ? FHeader->Height : 0; }
    // A JPEG has no transparency; one that cannot be decoded draws nothing.
    bool IsOpaque() override { return FHeader && Decoded(); }

    // What the header said; empty when the data is no JPEG this class can show.
    const std::optional<Raster::JpegInfo>& Header() const { return FHeader; }
    // How often the file was decoded, or its decoding started: once at most.
    int DecodeCount() const { return FDecodeCount; }

private:
    // Null when the file could not be decoded.
    const Platform::RetainedPicture* Decoded();

    std::vector<std::uint8_t> FFile;
    std::optional<Raster::JpegInfo> FHeader;
    // Owns FFile until it is taken, and empties it; declared after it, so it is joined before
    // FFile goes.
    std::future<Result<Platform::RetainedPicture, Raster::JpegError>> FDecoding;
    Platform::RetainedPicture FDecoded;
    bool FDecodeFailed = false;
    int FDecodeCount = 0;
};

// Edition A's library names the class "TJPEGImage", edition B's "TJpegImage"; both are this one.
extern const TGraphicClass JpegClassA;
extern const TGraphicClass JpegClassB;
