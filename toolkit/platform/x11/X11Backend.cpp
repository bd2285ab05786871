// The X11 backend, on Xlib, with its events read through XCB. It supports:
//  - one or more top-level windows of an exact client size, UTF-8 captions (_NET_WM_NAME and
//    WM_NAME), WM_CLASS, _NET_WM_PID, _NET_WM_ICON in every size given, a requested position
//    (size hints, then a move if the window manager ignored them) or the manager's choice;
//  - painting into a back buffer of our own pixel words, presented per damaged rectangle with
//    MIT-SHM where the server offers it and plain images otherwise, never cleared in between;
//  - left, middle and right buttons and motion, pointer grabs for capture;
//  - close through WM_DELETE_WINDOW, and the same when another client destroys the window;
//    minimising, maximising and resizing keep it running; _NET_WM_PING is answered;
//  - Xft.dpi from the root's RESOURCE_MANAGER, followed while the program runs.
// Not supported: keyboard input, cursors, multiple screens, per-monitor DPI.
//
// Without a display, or with one whose visuals cannot show our pixels, ConnectBackend says why in
// one line. A lost connection or a protocol error prints one line and ends the program with
// status 1, from the event loop where Xlib called in.
// Errors are told as one line each (ErrorLineBackend); the caller decides the exit.

#include "toolkit/platform/x11/X11Backend.h"

#include "toolkit/objects/Scaling.h"
#include "toolkit/platform/linux/ErrorLine.h"
#include "toolkit/platform/linux/LocalSocket.h"
#include "toolkit/platform/x11/X11Connection.h"
#include "toolkit/platform/x11/X11Window.h"
#include "toolkit/platform/x11/XftDpi.h"

#include <X11/Xlib.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace Platform {

namespace X11 {
namespace {

class X11Backend final : public ErrorLineBackend {
public:
    explicit X11Backend(std::unique_ptr<X11::Connection> connection)
        : FConnection(std::move(connection)) {
        const char* resources = XResourceManagerString(FConnection->Handle());
        FDpi = X11::ParseXftDpi(resources ? resources : "").value_or(Scaling::DefaultDpi);
        // Desktop settings tools rewrite RESOURCE_MANAGER when the user changes the DPI.
        XSelectInput(FConnection->Handle(), FConnection->Root(), PropertyChangeMask);
        FConnection->TakeEventQueue();
    }

    std::unique_ptr<Window> CreateWindow(const WindowParams& params,
                                         WindowEvents& events) override {
        auto window = std::make_unique<X11::X11Window>(
            *FConnection, params, events, FAccessibility,
            [this](X11::X11Window* gone) { std::erase(FWindows, gone); });
        FWindows.push_back(window.get());
        return window;
    }

    int ScreenDpi() const override { return FDpi; }
    bool VisualStylesEnabled() const override { return true; }

    void RunLoop() override {
        Display* display = FConnection->Handle();
        while (!FQuitRequested) {
            // An error Xlib called its handler for, from inside its own frames.
            EndIfErrorRecorded();
            // Before painting over a frame the server may still be reading, wait for it, then
            // take what arrived meanwhile: a flood of resizes paints only the latest size.
            if (std::ranges::any_of(FWindows, &X11::X11Window::PaintWaitsForPresent)) {
                XSync(display, False);
                for (X11::X11Window* window : FWindows)
                    window->PresentsArrived();
                DispatchPending();
                if (FQuitRequested) break;
            }
            // A copy: a Paint handler may create or destroy windows.
            for (X11::X11Window* window : std::vector(FWindows))
                window->Refresh();
            if (FQuitRequested) break;
            XFlush(display);
            if (std::ranges::any_of(FWindows, &X11::X11Window::Presented)) FAccessibility.Start();
            XEvent event;
            if (!NextEvent(event)) continue;
            Dispatch(event);
            // Everything already here first, so Expose and resize batches paint once.
            DispatchPending();
        }
        FQuitRequested = false;
        XFlush(display);
    }

    void Quit() override { FQuitRequested = true; }

private:
    // The next event, waiting for it; while assistive technology may call, the wait also
    // answers its calls, and then returns without an event.
    bool NextEvent(XEvent& event) {
        if (!FAccessibility.Active()) return FConnection->NextEvent(event, true);
        if (FConnection->NextEvent(event, false)) return true;
        pollfd display{FConnection->Fd(), POLLIN, 0};
        if (!FConnection->EventsQueued()) FAccessibility.Wait({&display, 1});
        return false;
    }

    void DispatchPending() {
        XEvent event;
        while (!FQuitRequested && FConnection->NextEvent(event, false))
            Dispatch(event);
    }

    void Dispatch(const XEvent& event) {
        if (event.type == PropertyNotify && event.xproperty.window == FConnection->Root()) {
            if (event.xproperty.atom == FConnection->Names().ResourceManager) FollowDpi();
            return;
        }
        for (X11::X11Window* window : FWindows)
            if (window->Handle() == event.xany.window) {
                window->HandleEvent(event);
                return;
            }
    }

    void FollowDpi() {
        const int dpi =
            X11::ParseXftDpi(FConnection->ReadResources()).value_or(Scaling::DefaultDpi);
        if (dpi == FDpi) return;
        FDpi = dpi;
        for (X11::X11Window* window : std::vector(FWindows))
            window->DpiChanged(dpi);
    }

    std::unique_ptr<X11::Connection> FConnection;
    AtSpiBridge FAccessibility;
    std::vector<X11::X11Window*> FWindows;
    int FDpi = Scaling::DefaultDpi;
    bool FQuitRequested = false;
};

} // namespace
} // namespace X11

bool X11::DisplayAnswers() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    const std::string name = display;
    const std::size_t colon = name.rfind(':');
    if (colon == std::string::npos) return false;
    const std::string host = name.substr(0, colon);
    if (!host.empty() && host != "unix") return true;
    const std::string number = name.substr(colon + 1, name.find('.', colon) - colon - 1);
    // The server listens on both; Xlib tries the abstract one first.
    const std::string socket = "/tmp/.X11-unix/X" + number;
    return LocalSocketAnswers("@" + socket) || LocalSocketAnswers(socket);
}

Result<std::unique_ptr<Backend>, std::string> X11::ConnectBackend() {
    auto connection = X11::Connection::Open();
    if (!connection) return X11::DescribeFailure(connection.Error());
    return std::unique_ptr<Backend>(
        std::make_unique<X11::X11Backend>(std::move(connection).Value()));
}

} // namespace Platform
