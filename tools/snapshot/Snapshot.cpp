// fridgeboard-snapshot: renders an edition's board without a display, optionally after a list
// of clicks, writes it as PNG and prints the label's caption and rectangle.
//
//   fridgeboard-snapshot --edition a --size 518x553 --dpi 96 --click 320,390 --out board.png

#include "board/a/unit1.h"
#include "board/b/unit1.h"
#include "toolkit/controls/Application.h"
#include "toolkit/platform/offscreen/OffscreenBackend.h"
#include "tools/snapshot/PngFile.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Options {
    char Edition = 'a';
    std::optional<TSize> Size;
    int Dpi = 96;
    bool VisualStyles = true;
    std::vector<TPoint> Clicks;
    std::string Out;
};

int Usage() {
    std::fputs(
        "usage: fridgeboard-snapshot --edition a|b [--size WxH] [--dpi N] [--no-visual-styles]\n"
        "                            [--click X,Y]... [--out FILE.png]\n"
        "       (sizes up to 32767 a side)\n",
        stderr);
    return 2;
}

bool ParsePair(const char* text, char separator, int& first, int& second) {
    char tail = 0;
    const char format[] = {'%', 'd', separator, '%', 'd', '%', 'c', 0};
    return std::sscanf(text, format, &first, &second, &tail) == 2;
}

std::optional<Options> Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--no-visual-styles") {
            options.VisualStyles = false;
            continue;
        }
        if (i + 1 >= argc) return std::nullopt;
        const char* value = argv[++i];
        int a = 0, b = 0;
        if (flag == "--edition" && (!std::strcmp(value, "a") || !std::strcmp(value, "b")))
            options.Edition = value[0];
        else if (flag == "--size" && ParsePair(value, 'x', a, b) && a > 0 && b > 0 &&
                 a <= Raster::MaxBitmapSide && b <= Raster::MaxBitmapSide)
            options.Size = TSize{a, b};
        else if (flag == "--dpi" && std::sscanf(value, "%d", &a) == 1 && a > 0)
            options.Dpi = a;
        else if (flag == "--click" && ParsePair(value, ',', a, b))
            options.Clicks.push_back({a, b});
        else if (flag == "--out")
            options.Out = value;
        else
            return std::nullopt;
    }
    return options;
}

template <typename Form>
Result<TLabel*, TFormError> CreateBoard(TApplication& application) {
    Form* form = nullptr;
    TRY(application.TryCreateForm(form));
    return form->Label1;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = Parse(argc, argv);
    if (!options) return Usage();

    TApplication application(options->Edition == 'a' ? LibraryProfileA : LibraryProfileB);
    auto backend = std::make_unique<Platform::Offscreen::OffscreenBackend>(options->Dpi,
                                                                           options->VisualStyles);
    Platform::Offscreen::OffscreenBackend& offscreen = *backend;
    application.SetBackend(std::move(backend));

    auto label = options->Edition == 'a' ? CreateBoard<EditionA::TForm1>(application)
                                         : CreateBoard<EditionB::TForm1>(application);
    if (!label) {
        std::fprintf(stderr, "%s\n", label.Error().Message().c_str());
        return 1;
    }
    Platform::Offscreen::OffscreenWindow* shown = nullptr;
    try {
        application.MainForm()->Show();
        shown = offscreen.Windows().back();
        if (options->Size) shown->Resize(*options->Size);
        for (TPoint click : options->Clicks)
            shown->Click(click);
        shown->PaintPending();
    } catch (const std::bad_alloc& error) {
        std::fprintf(stderr, "%s\n", Raster::OutOfMemory(error).c_str());
        return 1;
    }
    const Platform::Offscreen::OffscreenWindow& window = *shown;

    if (!options->Out.empty() && !WritePng(window.Surface(), options->Out)) return 1;
    // A label that draws nothing keeps its size unmeasured in the window; what is printed is the
    // size it has once measured.
    label.Value()->SettleSize({});
    const TRect& r = label.Value()->BoundsRect();
    std::printf("caption: %s\nlabel: %d,%d %dx%d\nclient: %dx%d\n",
                label.Value()->Caption().ToUtf8().c_str(), r.Left, r.Top, r.Width(), r.Height(),
                window.Surface().Width(), window.Surface().Height());
    return 0;
}
