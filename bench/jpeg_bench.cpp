// DecodeJpeg against libjpeg-turbo's own API decoding the same bytes to the same BGRA layout:
// the board background, assets/P0.jpg (1100x1493).
#include "toolkit/platform/Platform.h"

#include <benchmark/benchmark.h>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <fstream>
#include <iterator>
#include <jpeglib.h>
#include <string>
#include <vector>

namespace {

const std::vector<std::uint8_t>& Background() {
    // Filled on the first call and reused, so later iterations decode from memory. A file that
    // cannot be opened gives an empty vector.
    static const std::vector<std::uint8_t> bytes = [] {
        std::ifstream file(std::string(FB_ASSETS_DIR) + "/P0.jpg", std::ios::binary);
        return std::vector<std::uint8_t>{std::istreambuf_iterator<char>(file), {}};
    }();
    return bytes;
}

void DecodeJpeg(benchmark::State& state) {
    for (auto _ : state) {
        auto picture = Platform::DecodeJpeg(Background());
        if (!picture) return state.SkipWithError("cannot decode assets/P0.jpg");
        // Keeps the compiler from dropping the decoded pixels as unused.
        benchmark::DoNotOptimize(picture.Value().Row(0));
    }
    // Counts compressed bytes, as LibjpegReference does, so the two throughput figures compare
    // directly.
    state.SetBytesProcessed(state.iterations() * std::int64_t(Background().size()));
}

// The plain loop, decoding into one buffer allocated up front.
void LibjpegReference(benchmark::State& state) {
    const std::vector<std::uint8_t>& jpeg = Background();
    std::vector<std::uint8_t> pixels;
    for (auto _ : state) {
        jpeg_decompress_struct codec{};
        jpeg_error_mgr errors{};
        // The default handler prints a message and exits on a fatal error, so the calls below need
        // no failure branch.
        codec.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&codec);
        jpeg_mem_src(&codec, jpeg.data(), jpeg.size());
        jpeg_read_header(&codec, TRUE);
        // Goes between reading the header, which sets the default output format, and starting,
        // which fixes it.
        codec.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&codec);
        const std::size_t rowBytes = std::size_t{codec.output_width} * 4;
        // Allocates on the first iteration only, as the size then stays the same: at 1100x1493 a
        // row takes 4400 bytes and the buffer 6569200.
        pixels.resize(rowBytes * codec.output_height);
        while (codec.output_scanline < codec.output_height) {
            JSAMPROW row = &pixels[codec.output_scanline * rowBytes];
            // Advances output_scanline, which both ends the loop and picks the next row's address.
            jpeg_read_scanlines(&codec, &row, 1);
        }
        jpeg_finish_decompress(&codec);
        jpeg_destroy_decompress(&codec);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(jpeg.size()));
}

} // namespace

BENCHMARK(DecodeJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(LibjpegReference)->Unit(benchmark::kMillisecond);
