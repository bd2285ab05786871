#pragma once
// One top-level Wayland window: its surface and shell role, its scale, the pointer over it, and
// two shared-memory buffers presented with only what changed.

#include "toolkit/platform/Platform.h"
#include "toolkit/platform/linux/AtSpiBridge.h"
#include "toolkit/platform/linux/DamageRegion.h"
#include "toolkit/platform/wayland/ShmBuffer.h"
#include "toolkit/platform/wayland/Toplevel.h"

#include <array>
#include <memory>
#include <vector>

struct wl_callback;
struct wl_output;
struct wl_surface;
struct wp_fractional_scale_v1;
struct wp_viewport;
struct wl_surface_listener;
struct wl_callback_listener;
struct wp_fractional_scale_v1_listener;

namespace Platform::Wayland {

class Display;

class WaylandWindow final : public Platform::Window,
                            private ToplevelEvents,
                            private AccessibleFrame {
public:
    // The window shows its content to assistive technology through `accessibility` while it
    // lives.
    WaylandWindow(Display& display, const WindowParams& params, WindowEvents& events,
                  AtSpiBridge& accessibility);
    ~WaylandWindow() override;

    void Show() override;
    void SetCaption(std::string_view utf8) override;
    void SetClientSize(TSize client) override;
    void Invalidate(const TRect& rect) override;
    // The compositor sends a held button's events to the surface it was pressed on anyway.
    void SetMouseCapture(bool) override {}
    void AccessibleNameChanged(int index) override { FAccessibility.NameChanged(*this, index); }
    void AccessibleFocusChanged(int index) override { FAccessibility.FocusChanged(*this, index); }

    wl_surface* Surface() const { return FSurface; }
    // Where the keyboard reports its keys and focus.
    WindowEvents& Events() const { return FEvents; }
    // Paints what is stale and presents it, when a buffer is free and the compositor is ready.
    void Refresh();
    // Whether a frame has reached the compositor.
    bool Presented() const { return FLastPresented != nullptr; }

    // From the display: the pointer, in logical surface coordinates.
    void PointerMoved(double x, double y);
    void PointerButton(MouseButton button, bool pressed);
    void OutputScalesChanged() { FollowScale(); }
    void OutputGone(wl_output* output);

private:
    // AccessibleFrame: a client on Wayland does not know its place, so extents are the window's.
    AccessibleTree& Content() const override { return FEvents.Accessible(); }
    std::string Caption() const override { return FCaption; }
    TSize ClientSize() const override { return PixelSize(); }
    std::optional<TPoint> ClientOriginOnScreen() const override { return std::nullopt; }

    TSize Configured(std::optional<TSize> suggested) override;
    void CloseRequested() override { FEvents.CloseRequested(); }
    void CommitRequested() override;

    // The scale the window's pixels should have now: 1 for a window that does not follow it.
    double WantedScale() const;
    // The wanted scale, or less where a buffer at it would be too large to share.
    double FittingScale() const;
    void FollowScale();
    void SetLogicalSize(TSize logical);
    TSize PixelSize() const;
    TRect PixelBounds() const;
    ShmBuffer* FreeBuffer();
    void RequestFrame();

    static const wl_surface_listener SurfaceListener;
    static const wl_callback_listener FrameListener;
    static const wp_fractional_scale_v1_listener FractionalListener;

    Display& FDisplay;
    WindowEvents& FEvents;
    AtSpiBridge& FAccessibility;
    std::string FCaption;
    const bool FFollowsScale;
    wl_surface* FSurface = nullptr;
    wp_viewport* FViewport = nullptr;
    wp_fractional_scale_v1* FFractional = nullptr;
    std::unique_ptr<Toplevel> FToplevel;
    std::vector<wl_output*> FEntered;
    double FPreferredScale = 0; // from the compositor's fractional-scale object; 0: none said
    double FScale = 1;
    int FCommittedBufferScale = 1;
    TSize FLogical;
    TPoint FPointer;
    std::array<ShmBuffer, 2> FBuffers;
    ShmBuffer* FLastPresented = nullptr;
    TSize FPresentedSize;      // of the last buffer committed
    DamageRegion FUnpresented; // changed since the last commit, in pixels
    wl_callback* FFrame = nullptr;
    bool FShown = false;
    bool FConfigured = false;
    bool FConfigureUnanswered = false; // acknowledged, and no commit since
};

} // namespace Platform::Wayland
