// Platform::DecodeJpeg on Windows, through the system's imaging component (WIC): our own header
// reader sizes the picture and refuses an absurd one first, then WIC decodes it and converts it
// to premultiplied BGRA, the byte order of our pixel words. WIC fills a picture whose data ends
// early with grey instead of failing, so the data is first walked to its end-of-image marker,
// and restart markers where the file declares none are taken as damage, as libjpeg finds them.

#include "toolkit/objects/ByteOrder.h"
#include "toolkit/platform/Platform.h"
#include "toolkit/platform/windows/Win32.h"

#include <objbase.h>
#include <shlwapi.h>
#include <wincodec.h>

namespace Platform {

using Raster::Bitmap;
using Raster::JpegError;
using Raster::ReadJpegHeader;

namespace {

// Releases a COM interface at the end of its scope.
template <typename Interface>
class ComRef {
public:
    ComRef() = default;
    ~ComRef() {
        if (FPointer) FPointer->Release();
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;

    Interface* operator->() const { return FPointer; }
    Interface* Get() const { return FPointer; }
    Interface** Out() { return &FPointer; }

private:
    Interface* FPointer = nullptr;
};

bool IsRestart(std::uint8_t code) {
    return code >= 0xD0 && code <= 0xD7;
}

// Walks the segments and the entropy-coded data after each scan header up to the end-of-image
// marker. Entropy-coded data cannot hide a marker (a data 0xFF is followed by 0x00), so this
// finds every marker there is. The header reader has already checked everything up to the frame.
Result<void, JpegError> CheckStructure(std::span<const std::uint8_t> bytes) {
    std::size_t at = 2; // past the start-of-image marker
    bool restartsDeclared = false;
    while (at + 1 < bytes.size()) {
        if (bytes[at] != 0xFF) return JpegError::Corrupt;
        const std::uint8_t code = bytes[at + 1];
        if (code == 0xFF) { // fill byte before a marker
            ++at;
            continue;
        }
        if (code == 0xD9) return {};
        if (IsRestart(code) || code == 0x01) return JpegError::Corrupt; // outside a scan
        if (at + 4 > bytes.size()) return JpegError::Truncated;
        const std::size_t length = ReadBigEndian<std::uint16_t>(bytes.data() + at + 2);
        if (length < 2) return JpegError::BadMarker;
        if (at + 2 + length > bytes.size()) return JpegError::Truncated;
        if (code == 0xDD)
            restartsDeclared =
                length >= 4 && ReadBigEndian<std::uint16_t>(bytes.data() + at + 4) != 0;
        at += 2 + length;
        if (code != 0xDA) continue;
        // A scan's data runs to the next marker that is neither stuffing nor a restart.
        for (;;) {
            if (at + 1 >= bytes.size()) return JpegError::Truncated;
            if (bytes[at] != 0xFF) {
                ++at;
                continue;
            }
            const std::uint8_t next = bytes[at + 1];
            if (next == 0x00) {
                at += 2;
            } else if (IsRestart(next)) {
                if (!restartsDeclared) return JpegError::Corrupt;
                at += 2;
            } else if (next == 0xFF) {
                ++at;
            } else {
                break;
            }
        }
    }
    return JpegError::Truncated;
}

void InitializeComOnce() {
    // This thread's apartment for the thread's life (pictures decode on worker threads); a
    // caller that chose another model already has one, which serves WIC as well.
    thread_local const HRESULT initialized =
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    (void)initialized;
}

Result<Bitmap, JpegError> DecodeWithWic(std::span<const std::uint8_t> bytes,
                                        std::uint64_t maxPixels) {
    InitializeComOnce();
    ComRef<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Out()))))
        return JpegError::Unsupported;
    ComRef<IStream> stream;
    *stream.Out() = SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
    if (!stream.Get()) return JpegError::TooLarge; // no memory for a copy of the data
    ComRef<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr,
                                                WICDecodeMetadataCacheOnDemand, decoder.Out())))
        return JpegError::Corrupt;
    ComRef<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(0, frame.Out()))) return JpegError::Corrupt;
    UINT width = 0;
    UINT height = 0;
    if (FAILED(frame->GetSize(&width, &height))) return JpegError::Corrupt;
    // Our reader agreed already; this guards the limit should WIC read otherwise.
    if (width == 0 || height == 0) return JpegError::ZeroSize;
    constexpr auto MaxSide = static_cast<UINT>(Raster::MaxBitmapSide);
    if (std::uint64_t{width} * height > maxPixels || width > MaxSide || height > MaxSide)
        return JpegError::TooLarge;
    ComRef<IWICBitmapSource> converted;
    if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, frame.Get(), converted.Out())))
        return JpegError::Unsupported;
    Bitmap bitmap = Bitmap::Uninitialized(static_cast<int>(width), static_cast<int>(height));
    const UINT stride = static_cast<UINT>(bitmap.Pitch()) * 4;
    if (FAILED(converted->CopyPixels(nullptr, stride, stride * height,
                                     reinterpret_cast<BYTE*>(bitmap.Row(0)))))
        return JpegError::Corrupt;
    return bitmap;
}

} // namespace

Result<Bitmap, JpegError> DecodeJpeg(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels) {
    TRY(ReadJpegHeader(bytes, maxPixels));
    TRY(CheckStructure(bytes));
    return DecodeWithWic(bytes, maxPixels);
}

// WIC gives out colours only.
Result<RetainedPicture, JpegError> DecodeJpegToKeep(std::span<const std::uint8_t> bytes,
                                                    std::uint64_t maxPixels) {
    return RetainedPicture(TRY(DecodeJpeg(bytes, maxPixels)));
}

Result<void, JpegError> DecodeJpegInto(std::span<const std::uint8_t> bytes,
                                       RetainedPicture& picture, const RowsDecoded& rowsDecoded,
                                       std::uint64_t maxPixels) {
    Bitmap& bitmap = picture.emplace<Bitmap>(TRY(DecodeJpeg(bytes, maxPixels)));
    // Decoded whole: nothing is left to stop.
    (void)rowsDecoded(0);
    (void)rowsDecoded(bitmap.Height());
    return {};
}

} // namespace Platform
