// What a label pays for text: the start-up path (fontconfig set-up, one match, one face, first
// glyphs) and then the repeated measure and draw of the same caption.
#include "bench/HeapPeak.h"
#include "toolkit/text/TextFont.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

constexpr std::u32string_view Caption = U"Не забудь про тренування о 18";

Platform::FontRequest LabelRequest(int height = -32) {
    Platform::FontRequest request;
    request.Face = "MS Sans Serif";
    request.Height = height;
    request.Bold = true;
    return request;
}

// As a label opens its font: the match, or the font that stands in where there is none.
std::shared_ptr<const Text::Font> Open(const Platform::FontRequest& request) {
    auto font = Text::Font::TryOpen(request);
    return font ? std::move(font).Value() : Text::Font::StandIn(request);
}

void OpenMeasureDraw(const Platform::FontRequest& request, Raster::Bitmap& bitmap) {
    const auto font = Open(request);
    const Platform::TextExtent extent = font->Measure(Caption);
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
    const Platform::FontRequest request = LabelRequest();
    for (auto _ : state)
        benchmark::DoNotOptimize(Open(request));
}
BENCHMARK(BM_OpenCached);

void BM_Measure(benchmark::State& state) {
    const auto font = Open(LabelRequest());
    for (auto _ : state)
        benchmark::DoNotOptimize(font->Measure(Caption));
}
BENCHMARK(BM_Measure)->Unit(benchmark::kMicrosecond);

void BM_DrawRepeated(benchmark::State& state) {
    const auto font = Open(LabelRequest());
    Raster::Bitmap bitmap(640, 48, 0xFFFFFFFF);
    for (auto _ : state) {
        font->Draw(bitmap, bitmap.Bounds(), {0, 0}, Caption, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawRepeated)->Unit(benchmark::kMicrosecond);

// A caption of n characters: the board's sentence again and again.
std::u32string CaptionOf(std::int64_t length) {
    std::u32string text;
    while (static_cast<std::int64_t>(text.size()) < length)
        text += Caption;
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Per character: the time of one pass, and the most heap it holds at once beyond the text.
void CountPerCharacter(benchmark::State& state, const std::function<void()>& pass) {
    HeapPeak::Reset();
    pass();
    const double length = static_cast<double>(state.range(0));
    state.counters["heap_per_char"] = static_cast<double>(HeapPeak::Bytes()) / length;
    state.counters["time_per_char"] = benchmark::Counter(
        length, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(state.range(0));
}

// Measuring and drawing one line cost time in proportion to its length, and memory not beyond
// it: the fitted complexity, the time per character and the heap held per character, from 64
// characters to a million, show whether they do.
void BM_MeasureLength(benchmark::State& state) {
    const auto font = Open(LabelRequest());
    const std::u32string text = CaptionOf(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(font->Measure(text));
    CountPerCharacter(state, [&] { benchmark::DoNotOptimize(font->Measure(text)); });
}
BENCHMARK(BM_MeasureLength)
    ->RangeMultiplier(16)
    ->Range(64, 1 << 20)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

// Drawn into a label-sized bitmap, as a label clips it: most of a long line falls outside.
void BM_DrawLength(benchmark::State& state) {
    const auto font = Open(LabelRequest());
    const std::u32string text = CaptionOf(state.range(0));
    Raster::Bitmap bitmap(640, 48, 0xFFFFFFFF);
    for (auto _ : state) {
        font->Draw(bitmap, bitmap.Bounds(), {0, 0}, text, 0);
        benchmark::ClobberMemory();
    }
    CountPerCharacter(state, [&] { font->Draw(bitmap, bitmap.Bounds(), {0, 0}, text, 0); });
}
BENCHMARK(BM_DrawLength)
    ->RangeMultiplier(16)
    ->Range(64, 1 << 20)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

} // namespace
