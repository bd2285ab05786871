#include "tools/snapshot/PngFile.h"

#include <new>
#include <png.h>
#include <vector>

namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
    try {
        static_cast<std::string*>(png_get_io_ptr(png))
            ->append(reinterpret_cast<char*>(data), length);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory"); // no exception crosses libpng's frames
    }
}

// Encoding into memory fails only for want of it; libpng's own line would add nothing.
[[noreturn]] void OutOfMemory(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

} // namespace

std::string EncodePng(const Raster::Bitmap& bitmap) {
    // Made before the setjmp, which a failure jumps back to past no destructor.
    std::string bytes;
    std::vector<png_byte> row(static_cast<std::size_t>(bitmap.Width()) * 3);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OutOfMemory, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::bad_alloc();
    }
    png_set_write_fn(png, &bytes, Append, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.Width()),
                 static_cast<png_uint_32>(bitmap.Height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint32_t* pixels = bitmap.Row(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            row[3 * x] = Raster::RedOf(pixels[x]);
            row[3 * x + 1] = Raster::GreenOf(pixels[x]);
            row[3 * x + 2] = Raster::BlueOf(pixels[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}
