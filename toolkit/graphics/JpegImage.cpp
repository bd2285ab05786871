#include "toolkit/graphics/JpegImage.h"

#include "toolkit/graphics/DecodeWorkers.h"
#include "toolkit/objects/ByteOrder.h"
#include "toolkit/platform/Platform.h"
#include "toolkit/raster/Scaler.h"

#include <algorithm>
#include <memory>

FB_CLASS_INFO(TJPEGImage, TGraphic)

namespace {

std::unique_ptr<TGraphic> CreateJpeg() {
    return std::make_unique<TJPEGImage>();
}

} // namespace

const TGraphicClass JpegClassA{"TJPEGImage", "jpeg;jpg", "JPEG Image File", &CreateJpeg};
const TGraphicClass JpegClassB{"TJpegImage", "jpeg;jpg", "JPEG Image File", &CreateJpeg};

// The decode uses this picture until it ends.
TJPEGImage::~TJPEGImage() {
    if (FDecoding.valid()) FDecoding.wait();
}

bool TJPEGImage::ReadData(std::span<const std::uint8_t> data) {
    if (data.size() < 4) return false;
    const std::uint32_t length = ReadLittleEndian<std::uint32_t>(data.data());
    // Exactly one file and nothing after it.
    if (length != data.size() - 4) return false;
    // An earlier decode still uses the file and the pixels.
    if (FDecoding.valid()) FDecoding.wait();
    FFile.assign(data.begin() + 4, data.end());
    // A file that is no JPEG still loads; it draws nothing.
    if (auto header = Raster::ReadJpegHeader(FFile)) {
        FHeader = std::move(header).Value();
        ++FDecodeCount;
        auto decode =
            std::make_shared<std::packaged_task<Result<void, Raster::JpegError>()>>([this] {
                auto decoded =
                    Platform::DecodeJpegInto(FFile, FDecoded, [this](int rows) { Tell(rows); });
                // The compressed bytes are no longer needed once the pixels exist.
                std::vector<std::uint8_t>().swap(FFile);
                {
                    const std::lock_guard lock(FProgressLock);
                    FDecodeEnded = true;
                    FDecodeSound = static_cast<bool>(decoded);
                }
                FProgressed.notify_all();
                return decoded;
            });
        FDecoding = decode->get_future();
        Graphics::StartDecode([decode] { (*decode)(); });
    }
    return true;
}

void TJPEGImage::Tell(int rows) {
    bool wanted = false;
    {
        const std::lock_guard lock(FProgressLock);
        FRowsDecoded = rows;
        wanted = rows >= FRowsWanted;
    }
    if (wanted) FProgressed.notify_all();
}

int TJPEGImage::WaitForRows(int rows) {
    std::unique_lock lock(FProgressLock);
    FRowsWanted = rows;
    FProgressed.wait(lock, [&] { return FRowsDecoded >= rows || FDecodeEnded; });
    return FRowsDecoded;
}

const Platform::RetainedPicture* TJPEGImage::Decoded() {
    if (FDecoding.valid()) {
        FDecodeFailed = !FDecoding.get();
        // What a failed decode had written is of no use.
        if (FDecodeFailed) FDecoded = Platform::RetainedPicture();
    }
    return FHeader && !FDecodeFailed ? &FDecoded : nullptr;
}

bool TJPEGImage::IsOpaque() {
    if (!FHeader) return false;
    if (!FDecoding.valid()) return !FDecodeFailed;
    const std::lock_guard lock(FProgressLock);
    return !FDecodeEnded || FDecodeSound;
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
        const int decoded = WaitForRows(readFor(bottom));
        if (decoded < readFor(bottom)) return;
        while (bottom < area.Bottom && readFor(bottom + 1) <= decoded)
            ++bottom;
        canvas.Within({area.Left, top, area.Right, bottom}).StretchDraw(rect, picture);
        top = bottom;
    }
}

void TJPEGImage::Draw(Graphics::Canvas& canvas, const TRect& rect) {
    if (!FHeader || rect.IsEmpty() || canvas.Clip().Intersect(rect).IsEmpty()) return;
    if (FDecoding.valid()) {
        if (WaitForRows(0) >= 0)
            std::visit([&](const auto& picture) { DrawAsDecoded(canvas, rect, picture); },
                       FDecoded);
        // Damage found part way: what was drawn must not show, nor what lies beneath stay
        // unpainted where the picture was taken to cover it.
        if (!Decoded()) canvas.MarkUnfinished();
        return;
    }
    const Platform::RetainedPicture* decoded = Decoded();
    if (!decoded) return;
    std::visit([&](const auto& picture) { canvas.StretchDraw(rect, picture); }, *decoded);
}
