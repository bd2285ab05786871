#pragma once
// The headless backend: a window is a Bitmap in memory, and input is whatever a test or the
// snapshot tool feeds it. Supports: client size, caption, placement request, damage merged
// into one rectangle and painted on demand, mouse capture state, keys and the keyboard focus
// (which a shown window has, as a window manager gives it), DPI changes, close requests, errors
// kept as they are reported, the accessible tree and what the form told of it.
// Always built, so the board can be loaded, clicked and read without a display.

#include "toolkit/objects/Scaling.h"
#include "toolkit/platform/Platform.h"

#include <string>
#include <vector>

namespace Platform::Offscreen {

class OffscreenBackend;

class OffscreenWindow final : public Platform::Window {
public:
    OffscreenWindow(OffscreenBackend& backend, const Platform::WindowParams& params,
                    Platform::WindowEvents& events);
    ~OffscreenWindow() override;

    void Show() override;
    void SetCaption(std::string_view utf8) override { FCaption = utf8; }
    void SetClientSize(TSize client) override;
    void Invalidate(const TRect& rect) override;
    void SetMouseCapture(bool captured) override { FCaptured = captured; }
    void AccessibleNameChanged(int index) override {
        FAccessibleEvents.push_back("name " + std::to_string(index));
    }
    void AccessibleFocusChanged(int index) override {
        FAccessibleEvents.push_back("focus " + std::to_string(index));
    }

    // What the window system would have been asked for.
    const std::string& Caption() const { return FCaption; }
    const std::optional<TPoint>& RequestedPosition() const { return FPosition; }
    bool Shown() const { return FShown; }
    bool MouseCaptured() const { return FCaptured; }
    const TRect& PendingDamage() const { return FDamage; }
    // How many times a repaint was asked for since the window was made.
    int Invalidations() const { return FInvalidations; }
    // What assistive technology would read, as a bridge asks it.
    Platform::AccessibleTree& Accessible() const { return FEvents.Accessible(); }
    // "name I" and "focus I", in the order the form told them.
    const std::vector<std::string>& AccessibleEvents() const { return FAccessibleEvents; }

    // Input as a user would give it; each is followed by the repaint it caused.
    void Press(Platform::MouseButton button, TPoint at);
    void Release(Platform::MouseButton button, TPoint at);
    void Click(TPoint at, Platform::MouseButton button = Platform::MouseButton::Left);
    void PressKey(Platform::Key key, bool shift = false);
    void ReleaseKey(Platform::Key key);
    // Pressed and released, as a quick touch types it.
    void TypeKey(Platform::Key key, bool shift = false);
    // Another window took the keyboard focus, or gave it back.
    void SetKeyboardFocus(bool focused);
    // The user dragged the frame to a new client size.
    void Resize(TSize client);
    void ChangeDpi(int dpi);
    void RequestClose() { FEvents.CloseRequested(); }

    // Paints what was invalidated since the last paint; returns the painted rectangle.
    TRect PaintPending();
    const Raster::Bitmap& Surface() const { return FSurface; }

private:
    OffscreenBackend& FBackend;
    Platform::WindowEvents& FEvents;
    std::string FCaption;
    std::optional<TPoint> FPosition;
    Raster::Bitmap FSurface;
    TRect FDamage;
    int FInvalidations = 0;
    std::vector<std::string> FAccessibleEvents;
    bool FShown = false;
    bool FCaptured = false;
};

class OffscreenBackend final : public Platform::Backend {
public:
    explicit OffscreenBackend(int dpi = Scaling::DefaultDpi, bool visualStyles = true)
        : FDpi(dpi), FVisualStyles(visualStyles) {}

    std::unique_ptr<Platform::Window> CreateWindow(const Platform::WindowParams& params,
                                                   Platform::WindowEvents& events) override;
    int ScreenDpi() const override { return FDpi; }
    bool VisualStylesEnabled() const override { return FVisualStyles; }
    // Nothing waits for input here: paints what is pending and returns.
    void RunLoop() override;
    void Quit() override { FQuitRequested = true; }
    void ReportFatalError(std::string_view title, std::string_view message) override;
    // Also kept, for a test to read.
    void ReportError(std::string_view title, std::string_view message) override;

    bool QuitRequested() const { return FQuitRequested; }
    // The windows created so far, in order; they live as long as their forms.
    const std::vector<OffscreenWindow*>& Windows() const { return FWindows; }
    // Every error reported so far, in order.
    const std::vector<std::string>& Errors() const { return FErrors; }

private:
    friend class OffscreenWindow;

    int FDpi;
    bool FVisualStyles;
    bool FQuitRequested = false;
    std::vector<OffscreenWindow*> FWindows;
    std::vector<std::string> FErrors;
};

} // namespace Platform::Offscreen
