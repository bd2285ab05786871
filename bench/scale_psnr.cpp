// The scaler's quality: PSNR of the background picture as the board draws it (decoded to keep,
// scaled from what was kept) against the same picture resized by another program
// (bench/scale-psnr.sh makes a Lanczos-3 one with ImageMagick), given as a binary PPM of the target
// size.
//
//   scale_psnr REFERENCE.ppm

#include "toolkit/graphics/Canvas.h"
#include "toolkit/platform/Platform.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: scale_psnr REFERENCE.ppm\n");
        return 2;
    }
    std::ifstream reference(argv[1], std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    reference >> magic >> width >> height >> maximum;
    reference.get();
    if (magic != "P6" || width <= 0 || height <= 0 || maximum != 255) {
        std::fprintf(stderr, "scale_psnr: %s is no 8-bit binary PPM\n", argv[1]);
        return 1;
    }
    std::vector<unsigned char> expected(static_cast<std::size_t>(width) * height * 3);
    reference.read(reinterpret_cast<char*>(expected.data()),
                   static_cast<std::streamsize>(expected.size()));

    std::ifstream file(FB_ASSETS_DIR "/P0.jpg", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    auto decoded = Platform::DecodeJpegToKeep(bytes);
    if (!decoded || !reference) {
        std::fprintf(stderr, "scale_psnr: cannot read the pictures\n");
        return 1;
    }
    Raster::Bitmap scaled(width, height);
    Graphics::Canvas canvas(scaled, scaled.Bounds());
    std::visit([&](const auto& picture) { canvas.StretchDraw(scaled.Bounds(), picture); },
               decoded.Value());

    double squares = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = scaled.Pixel(x, y);
            const unsigned char* rgb = &expected[(static_cast<std::size_t>(y) * width + x) * 3];
            const int ours[3] = {Raster::RedOf(pixel), Raster::GreenOf(pixel),
                                 Raster::BlueOf(pixel)};
            for (int c = 0; c < 3; ++c)
                squares += double(ours[c] - rgb[c]) * double(ours[c] - rgb[c]);
        }
    const double meanSquare = squares / (3.0 * width * height);
    std::printf("P0 at %dx%d: PSNR %.2f dB\n", width, height,
                10 * std::log10(255.0 * 255.0 / meanSquare));
}
