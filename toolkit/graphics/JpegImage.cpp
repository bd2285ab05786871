#include "toolkit/graphics/JpegImage.h"

#include "toolkit/objects/ByteOrder.h"
#include "toolkit/platform/Platform.h"
#include "toolkit/raster/Scaler.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <new>

FB_CLASS_INFO(TJPEGImage, TGraphic)

namespace {

std::unique_ptr<TGraphic> CreateJpeg(Graphics::JobPool& jobs) {
    return std::make_unique<TJPEGImage>(jobs);
}

// What a decoder that threw says went wrong.
std::string DescribeFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc& error) {
        return "cannot decode the JPEG picture: " + Raster::OutOfMemory(error);
    } catch (const std::exception& error) {
        return std::string("cannot decode the JPEG picture: ") + error.what();
    } catch (...) {
        return "cannot decode the JPEG picture";
    }
}

} // namespace

const TGraphicClass JpegClassA{"TJPEGImage", "jpeg;jpg", "JPEG Image File", &CreateJpeg};
const TGraphicClass JpegClassB{"TJpegImage", "jpeg;jpg", "JPEG Image File", &CreateJpeg};

Result<void, Raster::JpegError>
TJPEGImage::PlatformDecoder(std::span<const std::uint8_t> file, Platform::RetainedPicture& picture,
                            const Platform::RowsDecoded& rowsDecoded) {
    return Platform::DecodeJpegInto(file, picture, rowsDecoded);
}

TJPEGImage::~TJPEGImage() {
    if (FJob) FJob->Cancel();
}

bool TJPEGImage::ReadData(std::span<const std::uint8_t> data) {
    if (data.size() < 4) return false;
    const std::uint32_t length = ReadLittleEndian<std::uint32_t>(data.data());
    // Exactly one file and nothing after it.
    if (length != data.size() - 4) return false;
    // The earlier decode keeps its own file and pixels until it stops.
    if (FJob) FJob->Cancel();
    FJob.reset();
    FDecoding.reset();
    FHeader.reset();
    FFailed = false;
    FFailure.clear();
    FDecodeCount = 0;
    auto decoding = std::make_shared<Decoding>();
    decoding->File.assign(data.begin() + 4, data.end());
    auto header = Raster::ReadJpegHeader(decoding->File);
    if (!header) {
        Fail(std::string(Raster::JpegErrorText(header.Error())));
        return true;
    }
    FHeader = std::move(header).Value();
    FDecoding = decoding;
    ++FDecodeCount;
    FJob = FJobs.Start([decoding, decoder = FDecoder](Graphics::Job& job) {
        decoding->Outcome =
            decoder(decoding->File, decoding->Picture, [&job](int rows) { return job.Tell(rows); });
        // The compressed bytes are no longer needed once the pixels exist.
        std::vector<std::uint8_t>().swap(decoding->File);
    });
    return true;
}

void TJPEGImage::Fail(std::string why) {
    FFailed = true;
    FFailure = std::move(why);
    // What a failed decode had written is of no use.
    FDecoding.reset();
}

const Platform::RetainedPicture* TJPEGImage::Decoded() {
    if (FJob) {
        FJob->WaitForEnd();
        const std::shared_ptr<Graphics::Job> job = std::exchange(FJob, nullptr);
        if (const std::exception_ptr failure = job->Failure())
            Fail(DescribeFailure(failure));
        else if (!FDecoding->Outcome)
            Fail(std::string(Raster::JpegErrorText(FDecoding->Outcome.Error())));
    }
    return FFailed || !FDecoding ? nullptr : &FDecoding->Picture;
}

bool TJPEGImage::IsOpaque() {
    if (FJob && FJob->Ended()) (void)Decoded();
    return FHeader && !FFailed;
}

namespace {

// The fewest rows scaled at a time while the picture decodes, but for the last: each part
// scaled costs its filters' set-up again.
constexpr int BandRows = 32;

std::vector<int> RowsRead(const Raster::YCbCrPicture& picture, int height) {
    return Raster::PictureRowsRead(picture, height);
}

// A bitmap is drawn once it is whole.
std::vector<int> RowsRead(const Raster::Bitmap& picture, int height) {
    return std::vector<int>(static_cast<std::size_t>(height), picture.Height());
}

} // namespace

// Band by band down the visible part, each as soon as the rows it reads are decoded, and as many
// rows as are ready at once.
template <typename Picture>
void TJPEGImage::DrawAsDecoded(Graphics::Canvas& canvas, const TRect& rect,
                               const Picture& picture) {
    const TRect area = rect.Intersect(canvas.Clip());
    const std::vector<int> rowsRead = RowsRead(picture, rect.Height());
    auto readFor = [&](int bottom) { return rowsRead[bottom - 1 - rect.Top]; };
    for (int top = area.Top; top < area.Bottom;) {
        int bottom = std::min(area.Bottom, top + BandRows);
        const int decoded = FJob->WaitFor(readFor(bottom));
        if (decoded < readFor(bottom)) return;
        while (bottom < area.Bottom && readFor(bottom + 1) <= decoded)
            ++bottom;
        canvas.Within({area.Left, top, area.Right, bottom}).StretchDraw(rect, picture);
        top = bottom;
    }
}

void TJPEGImage::Draw(Graphics::Canvas& canvas, const TRect& rect) {
    if (!FHeader || FFailed || rect.IsEmpty() || canvas.Clip().Intersect(rect).IsEmpty()) return;
    if (FJob) {
        if (FJob->WaitFor(0) >= 0)
            std::visit([&](const auto& picture) { DrawAsDecoded(canvas, rect, picture); },
                       FDecoding->Picture);
        // Damage found part way: what was drawn must not show, nor what lies beneath stay
        // unpainted where the picture was taken to cover it.
        if (!Decoded()) canvas.MarkUnfinished();
        return;
    }
    const Platform::RetainedPicture* decoded = Decoded();
    if (!decoded) return;
    std::visit([&](const auto& picture) { canvas.StretchDraw(rect, picture); }, *decoded);
}
