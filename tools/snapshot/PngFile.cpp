/*
 * Streams a bitmap through libpng one row at a time, repacking each 32-bit pixel into three bytes.
 */
#include "tools/snapshot/PngFile.h"

#include <cstdio>
#include <memory>
#include <png.h>
#include <vector>

bool WritePng(const Raster::Bitmap& bitmap, const std::string& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) {
        std::perror(path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports a later error by jumping back to this setjmp, which then returns nonzero and
    // enters the cleanup. If either structure could not be created, the test stops before setjmp,
    // and the destroy call accepts the null pointers.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fprintf(stderr, "%s: cannot write PNG\n", path.c_str());
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.Width()),
                 static_cast<png_uint_32>(bitmap.Height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One row buffer serves the whole image: pixel x fills bytes 3x to 3x+2, so pixel 2 lands in
    // bytes 6, 7 and 8.
    std::vector<png_byte> row(static_cast<std::size_t>(bitmap.Width()) * 3);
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
    return true;
}
