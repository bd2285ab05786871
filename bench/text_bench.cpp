// What a label pays for text: the start-up path (fontconfig set-up, one match, one face, first
// glyphs) and then the repeated measure and draw of the same caption.
#include "toolkit/text/Font.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::u32string_view Caption = U"Не забудь про тренування о 18";

Text::FontRequest LabelRequest(int height = -32) {
    Text::FontRequest request;
    request.Face = "MS Sans Serif";
    request.Height = height;
    request.Bold = true;
    return request;
}

void OpenMeasureDraw(const Text::FontRequest& request, Raster::Bitmap& bitmap) {
    const auto font = Text::Font::Open(request);
    const Text::TextExtent extent = font->Measure(Caption);
    font->Draw(bitmap, bitmap.Bounds(), {0, 0}, Caption, 0);
    benchmark::DoNotOptimize(extent);
}

// Runs first and once: it alone pays for starting fontconfig and FreeType.
void BM_ProcessFirstOpenMeasureDraw(benchmark::State& state) {
    Raster::Bitmap bitmap(640, 48, 0xFFFFFFFF);
    for (auto _ : state)
        OpenMeasureDraw(LabelRequest(), bitmap);
}
BENCHMARK(BM_ProcessFirstOpenMeasureDraw)->Iterations(1)->Unit(benchmark::kMillisecond);

// A font not opened before: one match, one face, every glyph rasterised afresh.
void BM_NewFontOpenMeasureDraw(benchmark::State& state) {
    Raster::Bitmap bitmap(640, 48, 0xFFFFFFFF);
    int height = -10;
    for (auto _ : state)
        OpenMeasureDraw(LabelRequest(--height), bitmap);
}
// Each size stays cached, so the count is bounded.
BENCHMARK(BM_NewFontOpenMeasureDraw)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_OpenCached(benchmark::State& state) {
    const Text::FontRequest request = LabelRequest();
    for (auto _ : state)
        benchmark::DoNotOptimize(Text::Font::Open(request));
}
BENCHMARK(BM_OpenCached);

void BM_Measure(benchmark::State& state) {
    const auto font = Text::Font::Open(LabelRequest());
    for (auto _ : state)
        benchmark::DoNotOptimize(font->Measure(Caption));
}
BENCHMARK(BM_Measure)->Unit(benchmark::kMicrosecond);

void BM_DrawRepeated(benchmark::State& state) {
    const auto font = Text::Font::Open(LabelRequest());
    Raster::Bitmap bitmap(640, 48, 0xFFFFFFFF);
    for (auto _ : state) {
        font->Draw(bitmap, bitmap.Bounds(), {0, 0}, Caption, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawRepeated)->Unit(benchmark::kMicrosecond);

} // namespace
