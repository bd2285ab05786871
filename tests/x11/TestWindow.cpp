// A window on the real backend and nothing else, for the end-to-end script: it fills whatever it
// is asked to paint with one colour and logs every event as one line on stdout.
//
//   x11-test-window --caption TEXT --size WxH [--position X,Y] [--class NAME] [--title TEXT]
//                   [--colour RRGGBB]
//   x11-test-window --fatal MESSAGE     reports MESSAGE as a fatal error and exits 1
//
// A left press captures the mouse until its release; a right press does not. A middle click
// appends " (changed)" to the caption and grows the client area by 40x30.

#include "toolkit/platform/Platform.h"
#include "toolkit/raster/Bitmap.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

struct Options {
    Platform::WindowParams Params;
    std::uint32_t Colour = Raster::OpaqueRgb(0x20, 0x80, 0xC0);
    std::optional<std::string> FatalMessage;
};

[[noreturn]] void Usage(const char* problem) {
    std::fprintf(stderr, "x11-test-window: %s\n", problem);
    std::exit(2);
}

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    options.Params.ClientSize = {320, 240};
    options.Params.ClassName = "x11-test-window";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        const char* value = argv[i + 1];
        int a = 0;
        int b = 0;
        unsigned rgb = 0;
        if (name == "--caption") {
            options.Params.Caption = value;
        } else if (name == "--size" && std::sscanf(value, "%dx%d", &a, &b) == 2) {
            options.Params.ClientSize = {a, b};
        } else if (name == "--position" && std::sscanf(value, "%d,%d", &a, &b) == 2) {
            options.Params.Position = TPoint{a, b};
        } else if (name == "--class") {
            options.Params.ClassName = value;
        } else if (name == "--title") {
            options.Params.ApplicationTitle = value;
        } else if (name == "--colour" && std::sscanf(value, "%6x", &rgb) == 1) {
            options.Colour = 0xFF000000u | rgb;
        } else if (name == "--fatal") {
            options.FatalMessage = value;
        } else {
            return std::nullopt;
        }
    }
    if (argc % 2 == 0) return std::nullopt;
    return options;
}

// Two sizes, so the script can see that every size given reaches the window manager; stored
// as a program stores them.
std::vector<std::uint8_t> MakeIcons(std::uint32_t colour) {
    std::vector<std::uint8_t> icons;
    auto word = [&](std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            icons.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    for (std::uint32_t side : {16u, 32u}) {
        word(side);
        word(side);
        for (std::uint32_t i = 0; i < side * side; ++i)
            word(colour);
    }
    return icons;
}

const char* NameOf(Platform::MouseButton button) {
    switch (button) {
    case Platform::MouseButton::Left:
        return "left";
    case Platform::MouseButton::Right:
        return "right";
    case Platform::MouseButton::Middle:
        return "middle";
    }
    return "?";
}

const char* NameOf(Platform::Key key) {
    constexpr const char* Names[] = {"tab", "left", "right", "up", "down", "enter", "space"};
    return Names[static_cast<int>(key)];
}

class LoggingWindow final : public Platform::WindowEvents, private Platform::AccessibleTree {
public:
    LoggingWindow(Platform::Backend& backend, const Options& options)
        : FBackend(backend), FColour(options.Colour), FCaption(options.Params.Caption),
          FSize(options.Params.ClientSize) {
        FWindow = backend.CreateWindow(options.Params, *this);
    }

    void Show() { FWindow->Show(); }

    void MouseDown(Platform::MouseButton button, TPoint at) override {
        std::printf("down %s %d %d\n", NameOf(button), at.X, at.Y);
        if (button == Platform::MouseButton::Left) FWindow->SetMouseCapture(true);
    }
    void MouseUp(Platform::MouseButton button, TPoint at) override {
        // Released before the line is written, so a test that reads it may press again at once.
        if (button == Platform::MouseButton::Left) FWindow->SetMouseCapture(false);
        std::printf("up %s %d %d\n", NameOf(button), at.X, at.Y);
        if (button == Platform::MouseButton::Middle) {
            FCaption += " (changed)";
            FWindow->SetCaption(FCaption);
            FWindow->SetClientSize({FSize.Width + 40, FSize.Height + 30});
        }
    }
    void MouseMove(TPoint at) override { std::printf("move %d %d\n", at.X, at.Y); }
    void KeyDown(Platform::Key key, bool shift) override {
        std::printf("key-down %s%s\n", NameOf(key), shift ? " shift" : "");
    }
    void KeyUp(Platform::Key key) override { std::printf("key-up %s\n", NameOf(key)); }
    void KeyboardFocus(bool focused) override { std::printf("keyboard-focus %d\n", focused); }
    void Resized(TSize client) override {
        FSize = client;
        std::printf("resized %d %d\n", client.Width, client.Height);
    }
    void PaintClient(Raster::Bitmap& surface, const TRect& damage) override {
        for (int y = damage.Top; y < damage.Bottom; ++y)
            for (int x = damage.Left; x < damage.Right; ++x)
                surface.Row(y)[x] = FColour;
        std::printf("paint %d %d %d %d\n", damage.Left, damage.Top, damage.Right, damage.Bottom);
    }
    void DpiChanged(int newDpi, std::optional<TSize>) override {
        std::printf("dpi-changed %d\n", newDpi);
    }
    void CloseRequested() override {
        std::printf("close\n");
        FBackend.Quit();
    }
    // A window with nothing inside for assistive technology.
    Platform::AccessibleTree& Accessible() override { return *this; }

private:
    int AccessibleChildCount() const override { return 0; }
    std::optional<Platform::AccessibleNode> AccessibleChild(int) const override { return {}; }
    bool DoAccessibleAction(int) override { return false; }

    Platform::Backend& FBackend;
    std::unique_ptr<Platform::Window> FWindow;
    std::uint32_t FColour;
    std::string FCaption;
    TSize FSize;
};

} // namespace

int main(int argc, char** argv) {
    // The script reads the log while the program runs.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) Usage("bad arguments (see the comment at the top of TestWindow.cpp)");
    const std::vector<std::uint8_t> icons = MakeIcons(options->Colour);
    options->Params.Icons = icons;

    std::unique_ptr<Platform::Backend> backend =
        Platform::CreateDefaultBackend(Platform::WindowSystemPreference::Placement);
    if (options->FatalMessage) {
        backend->ReportFatalError("x11-test-window", *options->FatalMessage);
        return 1;
    }
    std::printf("dpi %d\n", backend->ScreenDpi());
    std::printf("visual-styles %d\n", backend->VisualStylesEnabled() ? 1 : 0);
    {
        LoggingWindow window(*backend, *options);
        window.Show();
        backend->RunLoop();
    }
    std::printf("exit\n");
    return 0;
}
