#pragma once
// The JPEG picture class. Reading examines the file's header and starts decoding the picture on
// a worker, once, so that it overlaps the rest of start-up; the decoded picture is kept,
// as the decoder's planes where it has them, and every drawing scales the part it shows straight
// from it. The first drawing does not wait for the whole decode: it scales the picture in bands
// of rows, each as soon as the rows it reads are decoded.

#include "toolkit/graphics/Picture.h"
#include "toolkit/platform/Platform.h"
#include "toolkit/raster/JpegHeader.h"

#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <vector>

class TJPEGImage : public TGraphic {
    FB_CLASS()
public:
    TJPEGImage() = default;
    ~TJPEGImage() override;
    TJPEGImage(const TJPEGImage&) = delete;
    TJPEGImage& operator=(const TJPEGImage&) = delete;

    // Its data: a 4-byte little-endian length and that many bytes of JPEG file.
    bool ReadData(std::span<const std::uint8_t> data) override;
    // A drawing that finds the file damaged after it has drawn part of it marks the canvas
    // unfinished; from then on the picture draws nothing.
    void Draw(Graphics::Canvas& canvas, const TRect& rect) override;
    int Width() const override { return FHeader ? FHeader->Width : 0; }
    int Height() const override { return FHeader ? FHeader->Height : 0; }
    // A JPEG has no transparency; one that cannot be decoded draws nothing. Asked while it
    // decodes, it answers as the decode is most likely to end, without waiting.
    bool IsOpaque() override;

    // What the header said; empty when the data is no JPEG this class can show.
    const std::optional<Raster::JpegInfo>& Header() const { return FHeader; }
    // How often the file was decoded, or its decoding started: once at most.
    int DecodeCount() const { return FDecodeCount; }

private:
    // Waits for the whole decode; null when the file could not be decoded.
    const Platform::RetainedPicture* Decoded();
    // On the worker: `rows` rows from the top are final.
    void Tell(int rows);
    // Waits until at least `rows` rows are final or the decode has ended; the rows final then.
    int WaitForRows(int rows);
    template <typename Picture>
    void DrawAsDecoded(Graphics::Canvas& canvas, const TRect& rect, const Picture& picture);

    std::vector<std::uint8_t> FFile;
    std::optional<Raster::JpegInfo> FHeader;
    // The worker sets its kind and storage before it tells 0 rows, and writes no row it has told.
    Platform::RetainedPicture FDecoded;

    std::mutex FProgressLock;
    std::condition_variable FProgressed;
    // Guarded by FProgressLock. -1 until the picture's storage exists.
    int FRowsDecoded = -1;
    // The rows a drawing waits for: the worker wakes it only once they are there.
    int FRowsWanted = 0;
    bool FDecodeEnded = false;
    bool FDecodeSound = false;

    // The decode, which owns FFile until it is taken, and empties it, and writes FDecoded.
    std::future<Result<void, Raster::JpegError>> FDecoding;
    bool FDecodeFailed = false;
    int FDecodeCount = 0;
};

// Edition A's library names the class "TJPEGImage", edition B's "TJpegImage"; both are this one.
extern const TGraphicClass JpegClassA;
extern const TGraphicClass JpegClassB;
