#pragma once
// The JPEG picture class. Reading examines only the file's header; the picture is decoded on
// its first drawing, once, and kept; each drawing size is scaled once and kept until the size
// changes, so a repaint that changes no size only copies.

#include "toolkit/graphics/Picture.h"
#include "toolkit/raster/JpegHeader.h"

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
    // How often the file was decoded: once at most.
    int DecodeCount() const { return FDecodeCount; }

private:
    const Raster::Bitmap* Decoded();

    std::vector<std::uint8_t> FFile;
    std::optional<Raster::JpegInfo> FHeader;
    Raster::Bitmap FDecoded;
    bool FDecodeFailed = false;
    int FDecodeCount = 0;
    Raster::Bitmap FScaled;
};

// Edition A's library names the class "TJPEGImage", edition B's "TJpegImage"; both are this one.
extern const TGraphicClass JpegClassA;
extern const TGraphicClass JpegClassB;
