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
using Raster::Plane;
using Raster::ReadJpegHeader;
using Raster::YCbCrPicture;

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

// Colour whose chroma has one sample per 2x2 block of luma, the layout YCbCrPicture keeps.
bool HasPlanes420(const jpeg_decompress_struct& codec) {
    const jpeg_component_info* c = codec.comp_info;
    return codec.num_components == 3 && codec.jpeg_color_space == JCS_YCbCr &&
           c[0].h_samp_factor == 2 && c[0].v_samp_factor == 2 && c[1].h_samp_factor == 1 &&
           c[1].v_samp_factor == 1 && c[2].h_samp_factor == 1 && c[2].v_samp_factor == 1;
}

// Room for every sample the codec writes, padding blocks included; left unset, as the codec
// writes all of it.
void AllocatePlane(Plane& plane, const jpeg_decompress_struct& codec,
                   const jpeg_component_info& component, int width, int height) {
    plane.Width = width;
    plane.Height = height;
    plane.Pitch = static_cast<int>(codec.MCUs_per_row) * component.h_samp_factor * DCTSIZE;
    const std::size_t rows =
        static_cast<std::size_t>(codec.total_iMCU_rows) * component.v_samp_factor * DCTSIZE;
    plane.Bytes.reset(new std::uint8_t[rows * static_cast<std::size_t>(plane.Pitch)]);
}

// The codec's own planes, each iMCU row (16 rows of luma, 8 of chroma) at a time, each told as
// it is done.
// False when the rest was no longer wanted.
bool ReadPlanes(jpeg_decompress_struct& codec, YCbCrPicture& picture,
                const RowsDecoded& rowsDecoded) {
    codec.out_color_space = JCS_YCbCr;
    codec.raw_data_out = TRUE;
    jpeg_start_decompress(&codec);
    const int width = static_cast<int>(codec.output_width);
    const int height = static_cast<int>(codec.output_height);
    AllocatePlane(picture.Y, codec, codec.comp_info[0], width, height);
    AllocatePlane(picture.Cb, codec, codec.comp_info[1], (width + 1) / 2, (height + 1) / 2);
    AllocatePlane(picture.Cr, codec, codec.comp_info[2], (width + 1) / 2, (height + 1) / 2);
    if (!rowsDecoded(0)) return false;
    constexpr int LumaRows = 2 * DCTSIZE;
    while (codec.output_scanline < codec.output_height) {
        const int first = static_cast<int>(codec.output_scanline);
        JSAMPROW luma[LumaRows];
        JSAMPROW blue[DCTSIZE];
        JSAMPROW red[DCTSIZE];
        for (int i = 0; i < LumaRows; ++i)
            luma[i] = picture.Y.Bytes.get() + static_cast<std::size_t>(first + i) * picture.Y.Pitch;
        for (int i = 0; i < DCTSIZE; ++i) {
            const std::size_t row = static_cast<std::size_t>(first / 2 + i);
            blue[i] = picture.Cb.Bytes.get() + row * picture.Cb.Pitch;
            red[i] = picture.Cr.Bytes.get() + row * picture.Cr.Pitch;
        }
        JSAMPARRAY planes[3] = {luma, blue, red};
        jpeg_read_raw_data(&codec, planes, LumaRows);
        // The last band is told only once the codec has checked the end of the data.
        if (first + LumaRows < height && !rowsDecoded(first + LumaRows)) return false;
    }
    jpeg_finish_decompress(&codec);
    return true;
}

void ReadPixels(jpeg_decompress_struct& codec, Bitmap& bitmap);

// No object with a destructor lives in this frame while libjpeg runs, so its longjmp back here
// skips none. With `planesWanted`, a 4:2:0 colour picture comes out as its planes.
bool DecodeInto(Decompressor& decompressor, std::span<const std::uint8_t> bytes,
                std::uint64_t maxPixels, bool planesWanted, RetainedPicture& picture,
                const RowsDecoded& rowsDecoded) {
    jpeg_decompress_struct& codec = decompressor.Codec;
    if (setjmp(decompressor.Trap.Jump)) return false;
    jpeg_create_decompress(&codec);
    jpeg_mem_src(&codec, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&codec, TRUE);
    // Our own header reader agreed already; this guards the limit should libjpeg read otherwise.
    if (std::uint64_t{codec.image_width} * codec.image_height > maxPixels ||
        codec.image_width > Raster::MaxBitmapSide || codec.image_height > Raster::MaxBitmapSide) {
        decompressor.Trap.Error = JpegError::TooLarge;
        return false;
    }
    bool wanted = true;
    if (planesWanted && HasPlanes420(codec)) {
        wanted = ReadPlanes(codec, picture.emplace<YCbCrPicture>(), rowsDecoded);
    } else {
        ReadPixels(codec, picture.emplace<Bitmap>());
        wanted = rowsDecoded(0);
    }
    if (!wanted) decompressor.Trap.Error = JpegError::Stopped;
    return wanted;
}

void ReadPixels(jpeg_decompress_struct& codec, Bitmap& bitmap) {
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
}

Result<void, JpegError> Decode(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels,
                               bool planesWanted, RetainedPicture& picture,
                               const RowsDecoded& rowsDecoded) {
    TRY(ReadJpegHeader(bytes, maxPixels));
    Decompressor decompressor;
    if (!DecodeInto(decompressor, bytes, maxPixels, planesWanted, picture, rowsDecoded))
        return decompressor.Trap.Error;
    return {};
}

bool Unwatched(int) {
    return true;
}

} // namespace

Result<Bitmap, JpegError> DecodeJpeg(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels) {
    RetainedPicture picture;
    TRY(Decode(bytes, maxPixels, false, picture, Unwatched));
    return std::move(std::get<Bitmap>(picture));
}

Result<RetainedPicture, JpegError> DecodeJpegToKeep(std::span<const std::uint8_t> bytes,
                                                    std::uint64_t maxPixels) {
    RetainedPicture picture;
    TRY(Decode(bytes, maxPixels, true, picture, Unwatched));
    return picture;
}

Result<void, JpegError> DecodeJpegInto(std::span<const std::uint8_t> bytes,
                                       RetainedPicture& picture, const RowsDecoded& rowsDecoded,
                                       std::uint64_t maxPixels) {
    TRY(Decode(bytes, maxPixels, true, picture, rowsDecoded));
    (void)rowsDecoded(std::visit([](const auto& decoded) { return decoded.Height(); }, picture));
    return {};
}

} // namespace Platform
