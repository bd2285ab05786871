// The JPEG decoder on Linux: libjpeg-turbo, held to the pixel limit before it spends memory.

#include "toolkit/platform/Platform.h"

#include <bit>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <jerror.h>
#include <jpeglib.h>

namespace Platform {

using Raster::Bitmap;
using Raster::JpegError;
using Raster::ReadJpegHeader;

namespace {

// libjpeg reports a fatal error through error_exit, which must not return, so it jumps back to
// the setjmp in DecodeInto. Warnings jump too: on data that ends early or is damaged libjpeg
// would otherwise fill the rest with grey and report success.
struct ErrorTrap {
    jpeg_error_mgr Manager; // first, so libjpeg's pointer to it is a pointer to the trap
    std::jmp_buf Jump;
    JpegError Error = JpegError::Corrupt;
};

JpegError ErrorFor(int messageCode) {
    switch (messageCode) {
    case JWRN_JPEG_EOF:
    case JERR_INPUT_EOF:
        return JpegError::Truncated;
    case JERR_ARITH_NOTIMPL:
    case JERR_BAD_PRECISION:
    case JERR_CONVERSION_NOTIMPL:
    case JERR_FRACT_SAMPLE_NOTIMPL:
    case JERR_NOTIMPL:
        return JpegError::Unsupported;
    case JERR_NO_SOI:
        return JpegError::NotJpeg;
    default:
        return JpegError::Corrupt;
    }
}

[[noreturn]] void Fail(j_common_ptr codec) {
    auto* trap = reinterpret_cast<ErrorTrap*>(codec->err);
    trap->Error = ErrorFor(codec->err->msg_code);
    std::longjmp(trap->Jump, 1);
}

// Level -1 is a warning; higher levels are trace output, which nobody reads.
void OnMessage(j_common_ptr codec, int level) {
    if (level < 0) Fail(codec);
}

void DiscardOutput(j_common_ptr) {}

// Owns the codec, so every way out of a decode destroys it; destroying a codec that was never
// created is harmless because its memory manager is still null.
struct Decompressor {
    jpeg_decompress_struct Codec{};
    ErrorTrap Trap{};

    Decompressor() {
        Codec.err = jpeg_std_error(&Trap.Manager);
        Trap.Manager.error_exit = Fail;
        Trap.Manager.emit_message = OnMessage;
        Trap.Manager.output_message = DiscardOutput;
    }
    ~Decompressor() { jpeg_destroy_decompress(&Codec); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
};

// No object with a destructor lives in this frame while libjpeg runs, so its longjmp back here
// skips none.
bool DecodeInto(Decompressor& decompressor, std::span<const std::uint8_t> bytes,
                std::uint64_t maxPixels, Bitmap& bitmap) {
    jpeg_decompress_struct& codec = decompressor.Codec;
    if (setjmp(decompressor.Trap.Jump)) return false;
    jpeg_create_decompress(&codec);
    jpeg_mem_src(&codec, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&codec, TRUE);
    // Our own header reader agreed already; this guards the limit should libjpeg read otherwise.
    if (std::uint64_t{codec.image_width} * codec.image_height > maxPixels) {
        decompressor.Trap.Error = JpegError::TooLarge;
        return false;
    }
    // The bytes of a 0xAARRGGBB word in memory order, with alpha 0xFF.
    codec.out_color_space =
        std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_start_decompress(&codec);
    bitmap = Bitmap::Uninitialized(static_cast<int>(codec.output_width),
                                   static_cast<int>(codec.output_height));
    while (codec.output_scanline < codec.output_height) {
        constexpr JDIMENSION MaxRowsPerCall = 8;
        JSAMPROW rows[MaxRowsPerCall];
        const JDIMENSION first = codec.output_scanline;
        JDIMENSION count = 0;
        for (; count < MaxRowsPerCall && first + count < codec.output_height; ++count)
            rows[count] = reinterpret_cast<JSAMPROW>(bitmap.Row(static_cast<int>(first + count)));
        jpeg_read_scanlines(&codec, rows, count);
    }
    jpeg_finish_decompress(&codec);
    return true;
}

} // namespace

Result<Bitmap, JpegError> DecodeJpeg(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels) {
    TRY(ReadJpegHeader(bytes, maxPixels));
    Decompressor decompressor;
    Bitmap bitmap;
    if (!DecodeInto(decompressor, bytes, maxPixels, bitmap)) return decompressor.Trap.Error;
    return bitmap;
}

} // namespace Platform
