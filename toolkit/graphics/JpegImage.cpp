#include "toolkit/graphics/JpegImage.h"

#include "toolkit/objects/LittleEndian.h"
#include "toolkit/platform/Platform.h"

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
    if (auto header = Raster::ReadJpegHeader(FFile)) {
        FHeader = std::move(header).Value();
        ++FDecodeCount;
        FDecoding = std::async(std::launch::async, [this] {
            auto decoded = Platform::DecodeJpegToKeep(FFile);
            // The compressed bytes are no longer needed once the pixels exist.
            std::vector<std::uint8_t>().swap(FFile);
            return decoded;
        });
    }
    return true;
}

const Platform::RetainedPicture* TJPEGImage::Decoded() {
    if (FDecoding.valid()) {
        auto decoded = FDecoding.get();
        if (decoded) FDecoded = std::move(decoded).Value();
        FDecodeFailed = !decoded;
    }
    return FHeader && !FDecodeFailed ? &FDecoded : nullptr;
}

void TJPEGImage::Draw(Graphics::Canvas& canvas, const TRect& rect) {
    if (!FHeader || rect.IsEmpty() || canvas.Clip().Intersect(rect).IsEmpty()) return;
    const Platform::RetainedPicture* decoded = Decoded();
    if (!decoded) return;
    std::visit([&](const auto& picture) { canvas.StretchDraw(rect, picture); }, *decoded);
}
