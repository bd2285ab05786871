#pragma once
// One top-level X11 window: its properties for the window manager, the events it turns into
// WindowEvents calls, and its back buffer.

#include "toolkit/platform/Platform.h"
#include "toolkit/platform/linux/AtSpiBridge.h"
#include "toolkit/platform/linux/DamageRegion.h"
#include "toolkit/platform/x11/X11Connection.h"
#include "toolkit/platform/x11/X11Surface.h"

#include <X11/Xlib.h>
#include <functional>

namespace Platform::X11 {

class X11Window final : public Platform::Window, private AccessibleFrame {
public:
    // `onDestroy` lets the backend stop dispatching to a window that is gone; the window shows
    // its content to assistive technology through `accessibility` while it lives.
    X11Window(Connection& connection, const WindowParams& params, WindowEvents& events,
              AtSpiBridge& accessibility, std::function<void(X11Window*)> onDestroy);
    ~X11Window() override;

    void Show() override;
    void SetCaption(std::string_view utf8) override;
    void SetClientSize(TSize client) override;
    void Invalidate(const TRect& rect) override;
    void SetMouseCapture(bool captured) override;
    void AccessibleNameChanged(int index) override { FAccessibility.NameChanged(*this, index); }
    void AccessibleFocusChanged(int index) override { FAccessibility.FocusChanged(*this, index); }

    ::Window Handle() const { return FHandle; }
    void HandleEvent(const XEvent& event);
    // Paints what was invalidated and presents it with what was exposed.
    void Refresh();
    // Whether the next Refresh would paint over a frame the server may still be reading.
    bool PaintWaitsForPresent() const {
        return !FUnpainted.IsEmpty() && FSurface.PresentInFlight();
    }
    // The server has read every frame presented so far (the caller synced with it).
    void PresentsArrived() { FSurface.PresentArrived(); }
    void DpiChanged(int newDpi) { FEvents.DpiChanged(newDpi, std::nullopt); }
    // Whether a frame has reached the screen.
    bool Presented() const { return FPresented; }

private:
    // AccessibleFrame
    AccessibleTree& Content() const override { return FEvents.Accessible(); }
    std::string Caption() const override { return FCaption; }
    TSize ClientSize() const override { return FClientSize; }
    std::optional<TPoint> ClientOriginOnScreen() const override;

    void SetIdentity(const WindowParams& params);
    void SetIcons(std::span<const std::uint8_t> icons);
    void SetText(Atom legacy, Atom utf8, std::string_view text);
    void MoveToRequestedPosition();
    void HandleButton(const XButtonEvent& event, bool pressed);
    void AnswerPing(const XClientMessageEvent& ping);
    bool Reaches(TPoint at) const;

    Connection& FConnection;
    WindowEvents& FEvents;
    AtSpiBridge& FAccessibility;
    std::function<void(X11Window*)> FOnDestroy;
    std::string FCaption;
    ::Window FHandle = 0;
    GC FGc = nullptr;
    Surface FSurface;
    TSize FClientSize;
    DamageRegion FUnpainted;   // the buffer is stale here
    DamageRegion FUnpresented; // the screen is stale here
    std::optional<TPoint> FRequestedPosition;
    bool FMapped = false;
    bool FPresented = false;
    bool FCaptured = false;
    bool FDestroyedElsewhere = false;
};

} // namespace Platform::X11
