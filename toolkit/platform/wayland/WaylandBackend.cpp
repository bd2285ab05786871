// The Wayland backend, on libwayland-client and the protocols of wayland-protocols. It supports:
//  - top-level windows (xdg-shell) with a UTF-8 title, the program's file name as app id (the
//    name of its desktop entry), the exact client size, and resizing by the compositor;
//  - a frame everywhere: the compositor's (xdg-decoration) where it offers one, else libdecor's;
//  - painting into two shared-memory buffers in turn, each repainted only where it is stale and
//    presented with only what changed, one frame per frame callback;
//  - left, middle and right buttons and motion; a held button's events come wherever the
//    pointer goes, so capture needs nothing of ours;
//  - for windows that follow the monitor's scale: the largest scale of the outputs the surface
//    is on (integer buffer scale), or the compositor's fractional scale through the viewport,
//    reported as DPI 96 x scale, but never past the largest whole scale whose buffer a wl_shm
//    pool can hold, the compositor enlarging the rest; other windows stay at scale 1 and the
//    compositor enlarges them;
//  - the keys of Platform::Key and the keyboard focus (wl_keyboard, its keymap read with
//    libxkbcommon), a held key repeated by the client as the compositor says;
//  - close by the compositor.
// Not supported: other keys and text input, cursors of our own, placing a window (Wayland has
// no way).
//
// A lost connection, or a protocol error the compositor ends it with, prints one line and ends
// the program with status 1.

#include "toolkit/platform/wayland/WaylandBackend.h"

#include "toolkit/objects/Scaling.h"
#include "toolkit/platform/linux/ErrorLine.h"
#include "toolkit/platform/linux/LocalSocket.h"
#include "toolkit/platform/wayland/ClientLibraries.h"
#include "toolkit/platform/wayland/WaylandDisplay.h"
#include "toolkit/platform/wayland/WaylandWindow.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace Platform::Wayland {

namespace {

class WaylandBackend final : public ErrorLineBackend {
public:
    explicit WaylandBackend(std::unique_ptr<Display> display) : FDisplay(std::move(display)) {}

    std::unique_ptr<Window> CreateWindow(const WindowParams& params,
                                         WindowEvents& events) override {
        return std::make_unique<WaylandWindow>(*FDisplay, params, events, FAccessibility);
    }

    // Until a window has entered an output, the largest scale there is; the window corrects it.
    int ScreenDpi() const override { return Scaling::DefaultDpi * FDisplay->LargestScale(); }
    bool VisualStylesEnabled() const override { return true; }

    void RunLoop() override {
        while (!FQuitRequested) {
            // A copy: a Paint handler may create or destroy windows.
            for (WaylandWindow* window : std::vector(FDisplay->Windows()))
                window->Refresh();
            if (FQuitRequested) break;
            if (std::ranges::any_of(FDisplay->Windows(), &WaylandWindow::Presented))
                FAccessibility.Start();
            FDisplay->Dispatch(FAccessibility);
            EndIfErrorRecorded();
        }
        FQuitRequested = false;
        wl_display_flush(FDisplay->Handle());
    }

    void Quit() override { FQuitRequested = true; }

private:
    std::unique_ptr<Display> FDisplay;
    AtSpiBridge FAccessibility;
    bool FQuitRequested = false;
};

} // namespace

bool DisplayNamed() {
    for (const char* variable : {"WAYLAND_DISPLAY", "WAYLAND_SOCKET"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return true;
    }
    return false;
}

bool DisplayAnswers() {
    const char* socket = std::getenv("WAYLAND_SOCKET");
    if (socket && *socket) return true;
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (!name || !*name) return false;
    if (name[0] == '/') return LocalSocketAnswers(name);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime && LocalSocketAnswers(std::string(runtime) + "/" + name);
}

Result<std::unique_ptr<Backend>, std::string> ConnectBackend() {
    if (!DisplayNamed()) return std::string("no Wayland display (WAYLAND_DISPLAY unset)");
    if (const std::string& missing = LoadClientLibraries(); !missing.empty()) return missing;
    auto display = Display::Connect();
    if (!display) return std::move(display).Error();
    return std::unique_ptr<Backend>(std::make_unique<WaylandBackend>(std::move(display).Value()));
}

} // namespace Platform::Wayland
