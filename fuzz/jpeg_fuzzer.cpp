// Arbitrary bytes through the JPEG header reader and the decoder. Seeds: tests/graphics/data and
// assets, and the interop data's picture folder where it is at hand.
//   jpeg_fuzzer -max_total_time=300 corpus/ <seed folders>
#include "toolkit/platform/Platform.h"
#include "toolkit/raster/JpegHeader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

// Well below the real limit: a few bytes can claim millions of pixels, and decoding those for
// every input would only make the fuzzer slow, not find more.
constexpr std::uint64_t FuzzMaxPixels = 1024 * 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto header = Raster::ReadJpegHeader(bytes);
    const auto picture = Platform::DecodeJpeg(bytes, FuzzMaxPixels);
    if (picture) {
        // A decoded picture has the size its header promised, and every row can be read.
        if (!header || picture.Value().Width() != header.Value().Width ||
            picture.Value().Height() != header.Value().Height)
            std::abort();
        std::uint32_t alpha = 0xFF000000u;
        for (int y = 0; y < picture.Value().Height(); ++y)
            for (int x = 0; x < picture.Value().Width(); ++x)
                alpha &= picture.Value().Pixel(x, y);
        if (alpha != 0xFF000000u) std::abort();
    }
    return 0;
}
