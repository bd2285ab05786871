// fridgeboard-snapshot: renders an edition's board without a display, optionally after a list
// of clicks and keys, writes it as PNG and prints the label's caption and rectangle.
//
//   fridgeboard-snapshot --edition a --size 518x553 --dpi 96 --click 320,390 --key tab
//                        --out board.png

#include "board/a/unit1.h"
#include "board/b/unit1.h"
#include "toolkit/controls/Application.h"
#include "toolkit/objects/CommandLine.h"
#include "toolkit/objects/Scaling.h"
#include "toolkit/platform/Platform.h"
#include "toolkit/platform/offscreen/OffscreenBackend.h"
#include "tools/files/CheckedFiles.h"
#include "tools/snapshot/PngFile.h"

#include <climits>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace {

// A key typed: pressed and released.
struct Keystroke {
    Platform::Key Key;
    bool Shift;
};

struct KeyName {
    std::string_view Name;
    Keystroke Stroke;
};

constexpr KeyName KeyNames[] = {
    {"tab", {Platform::Key::Tab, false}},     {"shift+tab", {Platform::Key::Tab, true}},
    {"left", {Platform::Key::Left, false}},   {"right", {Platform::Key::Right, false}},
    {"up", {Platform::Key::Up, false}},       {"down", {Platform::Key::Down, false}},
    {"enter", {Platform::Key::Enter, false}}, {"space", {Platform::Key::Space, false}},
};

std::optional<Keystroke> KeystrokeNamed(std::string_view name) {
    for (const KeyName& known : KeyNames)
        if (known.Name == name) return known.Stroke;
    return std::nullopt;
}

struct Options {
    char Edition = 'a';
    std::optional<TSize> Size;
    int Dpi = 96;
    bool VisualStyles = true;
    // Clicks and keys, in the order given.
    std::vector<std::variant<TPoint, Keystroke>> Input;
    std::string Out;
};

constexpr const char* Program = "fridgeboard-snapshot";
constexpr const char* Usage =
    "Usage: fridgeboard-snapshot [--edition a|b] [--size WxH] [--dpi N] [--no-visual-styles]\n"
    "                            [--click X,Y | --key KEY]... [--out FILE.png]\n"
    "Renders an edition's board without a display, after the clicks and keys given, in\n"
    "their order, and prints the label's caption and rectangle and the client size.\n"
    "\n"
    "      --edition a|b       the board to render (a)\n"
    "      --size WxH          the client size in pixels, up to 32767 a side (the board's)\n"
    "      --dpi N             the screen's DPI, 1 to 960 (96)\n"
    "      --no-visual-styles  render as without the desktop's visual styles\n"
    "      --click X,Y         click at X,Y in the client area; repeatable\n"
    "      --key KEY           type KEY in the window: tab, shift+tab, left, right, up, down,\n"
    "                          enter or space; repeatable\n"
    "      --out FILE.png      write the rendering as PNG\n"
    "      --help              display this help and exit\n"
    "      --version           output version information and exit\n";

// "AxB" with `separator` between two numbers, each in [low, high].
std::optional<std::pair<int, int>> ParsePair(std::string_view text, char separator, int low,
                                             int high) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) return std::nullopt;
    const auto first = CommandLine::IntegerIn(text.substr(0, at), low, high);
    const auto second = CommandLine::IntegerIn(text.substr(at + 1), low, high);
    if (!first || !second) return std::nullopt;
    return std::pair{*first, *second};
}

// The options, or the one problem with them that the refusal names.
Result<Options, std::string> Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--no-visual-styles") {
            options.VisualStyles = false;
            continue;
        }
        if (flag != "--edition" && flag != "--size" && flag != "--dpi" && flag != "--click" &&
            flag != "--key" && flag != "--out")
            return CommandLine::Unexpected(flag);
        if (i + 1 >= argc) return "option '" + flag + "' requires an argument";
        const std::string value = argv[++i];
        if (flag == "--edition" && (value == "a" || value == "b")) {
            options.Edition = value[0];
        } else if (flag == "--size") {
            const auto size = ParsePair(value, 'x', 1, Raster::MaxBitmapSide);
            if (!size)
                return "invalid size '" + value + "' (WxH, up to " +
                       std::to_string(Raster::MaxBitmapSide) + " a side)";
            options.Size = TSize{size->first, size->second};
        } else if (flag == "--dpi") {
            const auto dpi = CommandLine::IntegerIn(value, 1, Scaling::MaxDpi);
            if (!dpi)
                return "invalid DPI '" + value + "' (1 to " + std::to_string(Scaling::MaxDpi) + ")";
            options.Dpi = *dpi;
        } else if (flag == "--click") {
            const auto at = ParsePair(value, ',', INT_MIN, INT_MAX);
            if (!at) return "invalid value '" + value + "' for " + flag;
            options.Input.emplace_back(TPoint{at->first, at->second});
        } else if (const auto stroke = flag == "--key" ? KeystrokeNamed(value) : std::nullopt) {
            options.Input.emplace_back(*stroke);
        } else if (flag == "--out") {
            options.Out = value;
        } else {
            return "invalid value '" + value + "' for " + flag;
        }
    }
    return options;
}

// The editions' forms are separate types, so the template creates either one and returns its label
// as the common TLabel pointer, which lets main go on without knowing the edition.
template <typename Form>
Result<TLabel*, TFormError> CreateBoard(TApplication& application) {
    Form* form = nullptr;
    TRY(application.TryCreateForm(form));
    return form->Label1;
}

} // namespace

int main(int argc, char** argv) {
    Platform::OpenClosedStandardDescriptors();
    CommandLine::AnswerHelpOrVersion(Program, Usage, {argv + 1, argv + argc});
    const auto parsed = Parse(argc, argv);
    if (!parsed) CommandLine::Refuse(Program, parsed.Error());
    const Options& options = parsed.Value();

    TApplication application(options.Edition == 'a' ? LibraryProfileA : LibraryProfileB);
    auto backend =
        std::make_unique<Platform::Offscreen::OffscreenBackend>(options.Dpi, options.VisualStyles);
    Platform::Offscreen::OffscreenBackend& offscreen = *backend;
    application.SetBackend(std::move(backend));

    auto label = options.Edition == 'a' ? CreateBoard<EditionA::TForm1>(application)
                                        : CreateBoard<EditionB::TForm1>(application);
    if (!label) {
        std::fprintf(stderr, "%s\n", label.Error().Message().c_str());
        return 1;
    }
    Platform::Offscreen::OffscreenWindow* shown = nullptr;
    try {
        application.MainForm()->Show();
        shown = offscreen.Windows().back();
        if (options.Size) shown->Resize(*options.Size);
        for (const auto& input : options.Input) {
            if (const auto* click = std::get_if<TPoint>(&input))
                shown->Click(*click);
            else
                shown->TypeKey(std::get<Keystroke>(input).Key, std::get<Keystroke>(input).Shift);
        }
        shown->PaintPending();
    } catch (const std::bad_alloc& error) {
        std::fprintf(stderr, "%s\n", Raster::OutOfMemory(error).c_str());
        return 1;
    }
    const Platform::Offscreen::OffscreenWindow& window = *shown;

    if (!options.Out.empty()) {
        std::string png;
        try {
            png = EncodePng(window.Surface());
        } catch (const std::bad_alloc& error) {
            std::fprintf(stderr, "%s\n", Raster::OutOfMemory(error).c_str());
            return 1;
        }
        if (auto written = ToolFiles::WriteWholeFile(options.Out, png); !written) {
            std::fprintf(stderr, "%s: cannot write: %s\n", options.Out.c_str(),
                         written.Error().Reason.c_str());
            return 1;
        }
    }
    // A label that draws nothing keeps its size unmeasured in the window; what is printed is the
    // size it has once measured.
    label.Value()->SettleSize({});
    const TRect& r = label.Value()->BoundsRect();
    const std::string report = "caption: " + label.Value()->Caption().ToUtf8() +
                               "\nlabel: " + std::to_string(r.Left) + "," + std::to_string(r.Top) +
                               " " + std::to_string(r.Width()) + "x" + std::to_string(r.Height()) +
                               "\nclient: " + std::to_string(window.Surface().Width()) + "x" +
                               std::to_string(window.Surface().Height()) + "\n";
    return CommandLine::WriteOut(Program, report) ? 0 : 1;
}
