// ScaleBitmap against pixman's bilinear scaling of the same pictures to the same sizes, each pair
// measured side by side: the board background to a maximised and to a usual client area, and a
// small picture into its rectangle. Pixman's bilinear reads only the two nearest source pixels
// per axis, so when shrinking it is the speed to aim at, not the quality.
#include "toolkit/platform/Platform.h"
#include "toolkit/raster/Scaler.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <iterator>
#include <pixman.h>
#include <string>
#include <vector>

namespace {

struct ScaleCase {
    const char* Asset;
    int Width, Height;
};

const ScaleCase Cases[] = {
    {"P0.jpg", 1920, 1080}, // maximised window
    {"P0.jpg", 518, 553},   // usual client area
    {"P1.jpg", 73, 58},     // a small picture in its rectangle
};

Raster::Bitmap DecodeAsset(const std::string& name) {
    std::ifstream file(std::string(FB_ASSETS_DIR) + "/" + name, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    auto picture = Platform::DecodeJpeg(bytes);
    return picture ? std::move(picture).Value() : Raster::Bitmap();
}

void ScaleBitmap(benchmark::State& state, const ScaleCase& target) {
    const Raster::Bitmap source = DecodeAsset(target.Asset);
    if (source.IsEmpty()) return state.SkipWithError("cannot decode the asset");
    Raster::Bitmap destination(target.Width, target.Height);
    for (auto _ : state) {
        Raster::ScaleBitmap(source, destination);
        benchmark::DoNotOptimize(destination.Row(0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * target.Width * target.Height);
}

pixman_image_t* PixmanImage(Raster::Bitmap& bitmap) {
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, bitmap.Width(), bitmap.Height(), bitmap.Row(0),
                                    bitmap.Pitch() * 4);
}

void PixmanBilinear(benchmark::State& state, const ScaleCase& target) {
    Raster::Bitmap sourceBitmap = DecodeAsset(target.Asset);
    if (sourceBitmap.IsEmpty()) return state.SkipWithError("cannot decode the asset");
    Raster::Bitmap destinationBitmap(target.Width, target.Height);
    pixman_image_t* source = PixmanImage(sourceBitmap);
    pixman_image_t* destination = PixmanImage(destinationBitmap);
    pixman_transform_t transform;
    pixman_transform_init_scale(
        &transform, pixman_double_to_fixed(double(sourceBitmap.Width()) / target.Width),
        pixman_double_to_fixed(double(sourceBitmap.Height()) / target.Height));
    pixman_image_set_transform(source, &transform);
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, destination, 0, 0, 0, 0, 0, 0,
                                 target.Width, target.Height);
        benchmark::DoNotOptimize(destinationBitmap.Row(0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * target.Width * target.Height);
    pixman_image_unref(source);
    pixman_image_unref(destination);
}

} // namespace

int main(int argc, char** argv) {
    for (const ScaleCase& target : Cases) {
        const std::string name = std::string(target.Asset) + "/" + std::to_string(target.Width) +
                                 "x" + std::to_string(target.Height);
        benchmark::RegisterBenchmark(("ScaleBitmap/" + name).c_str(), ScaleBitmap, target)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("PixmanBilinear/" + name).c_str(), PixmanBilinear, target)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
