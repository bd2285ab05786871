#pragma once
// The JPEG picture class. Reading examines the file's header and starts decoding the picture as
// a job, once, so that it overlaps the rest of start-up; the decoded picture is kept, as the
// decoder's planes where it has them, and every drawing scales the part it shows straight from
// it. The first drawing does not wait for the whole decode: it scales the picture in bands of
// rows, each as soon as the rows it reads are decoded. A picture whose data cannot be decoded
// draws nothing and says why once.

#include "toolkit/graphics/Jobs.h"
#include "toolkit/graphics/Picture.h"
#include "toolkit/platform/Platform.h"
#include "toolkit/raster/JpegHeader.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TJPEGImage : public TGraphic {
    FB_CLASS()
public:
    // What decodes the file on the worker, telling its rows as Platform::DecodeJpegInto does.
    using Decoder = Result<void, Raster::JpegError> (*)(std::span<const std::uint8_t> file,
                                                        Platform::RetainedPicture& picture,
                                                        const Platform::RowsDecoded& rowsDecoded);
    static Result<void, Raster::JpegError>
    PlatformDecoder(std::span<const std::uint8_t> file, Platform::RetainedPicture& picture,
                    const Platform::RowsDecoded& rowsDecoded);

    // Decodes on `jobs`, which must outlive the picture or end first.
    explicit TJPEGImage(Graphics::JobPool& jobs, Decoder decoder = &PlatformDecoder)
        : FJobs(jobs), FDecoder(decoder) {}
    // A decode still running is cancelled, not waited for.
    ~TJPEGImage() override;
    TJPEGImage(const TJPEGImage&) = delete;
    TJPEGImage& operator=(const TJPEGImage&) = delete;

    // Its data: a 4-byte little-endian length and that many bytes of JPEG file. A file this
    // class cannot show still loads; it draws nothing. A second reading cancels the first's
    // decode.
    bool ReadData(std::span<const std::uint8_t> data) override;
    // A drawing that finds the file damaged after it has drawn part of it marks the canvas
    // unfinished; from then on the picture draws nothing.
    void Draw(Graphics::Canvas& canvas, const TRect& rect) override;
    int Width() const override { return FHeader ? FHeader->Width : 0; }
    int Height() const override { return FHeader ? FHeader->Height : 0; }
    // A JPEG has no transparency; one that cannot be decoded draws nothing. Asked while it
    // decodes, it answers as the decode is most likely to end, without waiting.
    bool IsOpaque() override;
    std::string TakeFailure() override { return std::exchange(FFailure, {}); }

    // What the header said; empty when the data is no JPEG this class can show.
    const std::optional<Raster::JpegInfo>& Header() const { return FHeader; }
    // How often the current data was decoded, or its decoding started: once at most.
    int DecodeCount() const { return FDecodeCount; }

private:
    // What the decode's work owns and writes, and the picture reads as the job tells its rows.
    struct Decoding {
        // Emptied once the pixels exist.
        std::vector<std::uint8_t> File;
        // The decoder sets its kind and storage before it tells 0 rows, and writes no row it
        // has told.
        Platform::RetainedPicture Picture;
        Result<void, Raster::JpegError> Outcome;
    };

    // Waits for the whole decode; null when the file could not be decoded.
    const Platform::RetainedPicture* Decoded();
    void Fail(std::string why);
    template <typename Picture>
    void DrawAsDecoded(Graphics::Canvas& canvas, const TRect& rect, const Picture& picture);

    Graphics::JobPool& FJobs;
    Decoder FDecoder;
    std::optional<Raster::JpegInfo> FHeader;
    // Shared with the job's work until the job has ended.
    std::shared_ptr<Decoding> FDecoding;
    // Until the decode's outcome is taken.
    std::shared_ptr<Graphics::Job> FJob;
    bool FFailed = false;
    // Why, until it is taken.
    std::string FFailure;
    int FDecodeCount = 0;
};

// Edition A's library names the class "TJPEGImage", edition B's "TJpegImage"; both are this one.
extern const TGraphicClass JpegClassA;
extern const TGraphicClass JpegClassB;
