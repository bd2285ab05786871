#include "toolkit/graphics/JpegImage.h"

#include "toolkit/objects/LittleEndian.h"
#include "toolkit/platform/Platform.h"
#include "toolkit/raster/Scaler.h"

FB_CLASS_INFO(TJPEGImage, TGraphic)

namespace {

std::unique_ptr<TGraphic> CreateJpeg() {
    return std::make_unique<TJPEGImage>();
}

} // namespace

const TGraphicClass JpegClassA{"TJPEGImage", "jpeg;jpg", "JPEG Image File", &CreateJpeg};
const TGraphicClass JpegClassB{"TJpegImage", "jpeg;jpg", "JPEG Image File", &CreateJpeg};

bool TJPEGImage::ReadData(std::span<const std::uint8_t> data) {
    if (data.size() < 4) return false;
    const std::uint32_t length = ReadLittleEndian<std::uint32_t>(data.data());
    // Exactly one file and nothing after it.
    if (length != data.size() - 4) return false;
    FFile.assign(data.begin() + 4, data.end());
    // A file that is no JPEG still loads; it draws nothing.
    if (auto header = Raster::ReadJpegHeader(FFile)) FHeader = std::move(header).Value();
    return true;
}

const Raster::Bitmap* TJPEGImage::Decoded() {
    if (FDecoded.IsEmpty() && !FDecodeFailed) {
        ++FDecodeCount;
        auto decoded = Platform::DecodeJpeg(FFile);
        if (decoded) FDecoded = std::move(decoded).Value();
        FDecodeFailed = !decoded;
        // The compressed bytes are no longer needed once the pixels exist.
        std::vector<std::uint8_t>().swap(FFile);
    }
    return FDecodeFailed ? nullptr : &FDecoded;
}

void TJPEGImage::Draw(Graphics::Canvas& canvas, const TRect& rect) {
    if (!FHeader || rect.IsEmpty() || canvas.Clip().Intersect(rect).IsEmpty()) return;
    const Raster::Bitmap* decoded = Decoded();
    if (!decoded) return;
    if (decoded->Size() == TSize{rect.Width(), rect.Height()}) {
        canvas.Draw(rect, *decoded);
        return;
    }
    if (FScaled.Size() != TSize{rect.Width(), rect.Height()}) {
        FScaled = Raster::Bitmap::Uninitialized(rect.Width(), rect.Height());
        Raster::ScaleBitmap(*decoded, FScaled);
    }
    canvas.Draw(rect, FScaled);
}
