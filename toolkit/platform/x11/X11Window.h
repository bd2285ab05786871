#pragma once
// One top-level X11 window: its properties for the window manager, the events it turns into
// WindowEvents calls, and its back buffer.

#include "toolkit/platform/Platform.h"
#include "toolkit/platform/linux/DamageRegion.h"
#include "toolkit/platform/x11/X11Connection.h"
#include "toolkit/platform/x11/X11Surface.h"

#include <X11/Xlib.h>
#include <functional>

namespace Platform::X11 {

class X11Window final : public Platform::Window {
public:
    // `onDestroy` lets the backend stop dispatching to a window that is gone.
    X11Window(Connection& connection, const WindowParams& params, WindowEvents& events,
              std::function<void(X11Window*)> onDestroy);
    ~X11Window() override;

    void Show() override;
    void SetCaption(std::string_view utf8) override;
    void SetClientSize(TSize client) override;
    void Invalidate(const TRect& rect) override;
    void SetMouseCapture(bool captured) override;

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

private:
    void SetIdentity(const WindowParams& params);
    void SetIcons(std::span<const std::uint8_t> icons);
    void SetText(Atom legacy, Atom utf8, std::string_view text);
    void MoveToRequestedPosition();
    void HandleButton(const XButtonEvent& event, bool pressed);
    void AnswerPing(const XClientMessageEvent& ping);
    bool Reaches(TPoint at) const;

    Connection& FConnection;
    WindowEvents& FEvents;
    std::function<void(X11Window*)> FOnDestroy;
    ::Window FHandle = 0;
    GC FGc = nullptr;
    Surface FSurface;
    TSize FClientSize;
    DamageRegion FUnpainted;   // the buffer is stale here
    DamageRegion FUnpresented; // the screen is stale here
    std::optional<TPoint> FRequestedPosition;
    bool FMapped = false;
    bool FCaptured = false;
    bool FDestroyedElsewhere = false;
};

} // namespace Platform::X11
