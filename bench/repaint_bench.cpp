// Repainting edition A's board on the offscreen backend, after the pictures are decoded and
// scaled once: a full repaint at the usual, a maximised and a 4K client size, and the repaint a
// label change asks for. Against them, copying the whole client area once: a repaint that
// changes no size should cost about that.

#include "board/a/unit1.h"
#include "toolkit/controls/Application.h"
#include "toolkit/platform/offscreen/OffscreenBackend.h"

#include <benchmark/benchmark.h>
#include <cstring>

namespace {

struct Board {
    TApplication Application{LibraryProfileA};
    Platform::Offscreen::OffscreenBackend* Backend = nullptr;
    EditionA::TForm1* Form = nullptr;

    explicit Board(TSize client) {
        auto backend = std::make_unique<Platform::Offscreen::OffscreenBackend>();
        Backend = backend.get();
        Application.SetBackend(std::move(backend));
        if (!Application.TryCreateForm(Form)) return;
        Form->Show();
        Window().Resize(client);
    }
    Platform::Offscreen::OffscreenWindow& Window() const { return *Backend->Windows().back(); }
};

void FullRepaint(benchmark::State& state) {
    Board board({static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
    if (!board.Form) return state.SkipWithError("no board");
    for (auto _ : state) {
        board.Form->InvalidateRect(board.Form->ClientRect());
        board.Window().PaintPending();
    }
}
BENCHMARK(FullRepaint)
    ->Args({518, 553})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);

void CopyClientArea(benchmark::State& state) {
    const auto width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    Raster::Bitmap source(width, height, 0xFFFFFFFF), target(width, height);
    for (auto _ : state) {
        std::memcpy(target.Row(0), source.Row(0), sizeof(std::uint32_t) * width * height);
        benchmark::DoNotOptimize(target.Row(0));
    }
}
BENCHMARK(CopyClientArea)
    ->Args({518, 553})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);

void LabelChange(benchmark::State& state) {
    Board board({518, 553});
    if (!board.Form) return state.SkipWithError("no board");
    const TRect longer = board.Form->Image2->BoundsRect(),
                shorter = board.Form->Image5->BoundsRect();
    bool flip = false;
    for (auto _ : state) {
        const TRect& r = (flip = !flip) ? longer : shorter;
        board.Window().Click({r.Left + 2, r.Top + 2});
    }
}
BENCHMARK(LabelChange)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
