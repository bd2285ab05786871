// xdg_surface and xdg_toplevel, with zxdg_toplevel_decoration_v1 asking for server-side
// decorations where the compositor offers the manager.

#include "toolkit/platform/wayland/ClientLibraries.h"
#include "toolkit/platform/wayland/Toplevel.h"
#include "toolkit/platform/wayland/WaylandDisplay.h"

namespace Platform::Wayland {

namespace {

// Gives a plain surface the role of a top-level window and passes its configure and close events
// on. The surface is borrowed: the window destroys it, after this object.
class XdgToplevel final : public Toplevel {
public:
    XdgToplevel(Display& display, wl_surface* surface, const WindowParams& params,
                ToplevelEvents& events)
        : FSurface(surface), FEvents(events) {
        FXdgSurface = xdg_wm_base_get_xdg_surface(display.WmBase(), surface);
        xdg_surface_add_listener(FXdgSurface, &SurfaceListener, this);
        FToplevel = xdg_surface_get_toplevel(FXdgSurface);
        xdg_toplevel_add_listener(FToplevel, &ToplevelListener, this);
        // The app id names the desktop entry, whose name is the program's.
        xdg_toplevel_set_app_id(FToplevel, params.ClassName.c_str());
        if (display.DecorationManager()) {
            FDecoration = zxdg_decoration_manager_v1_get_toplevel_decoration(
                display.DecorationManager(), FToplevel);
            zxdg_toplevel_decoration_v1_set_mode(FDecoration,
                                                 ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
        }
    }

    ~XdgToplevel() override {
        // The protocol wants the reverse order of creation: decoration, then toplevel, then
        // xdg_surface.
        if (FDecoration) zxdg_toplevel_decoration_v1_destroy(FDecoration);
        xdg_toplevel_destroy(FToplevel);
        xdg_surface_destroy(FXdgSurface);
    }

    void SetTitle(const std::string& utf8) override {
        xdg_toplevel_set_title(FToplevel, utf8.c_str());
    }
    // This commit carries no buffer. It asks the compositor for the first configure, and a buffer
    // may be attached only after that has been acknowledged.
    void Map() override { wl_surface_commit(FSurface); }
    // Nothing to pass on: without a frame drawn on our side, the window takes its size from the
    // next buffer committed.
    void ContentResized(TSize) override {}

private:
    static const xdg_surface_listener SurfaceListener;
    static const xdg_toplevel_listener ToplevelListener;

    wl_surface* FSurface;
    ToplevelEvents& FEvents;
    xdg_surface* FXdgSurface = nullptr;
    xdg_toplevel* FToplevel = nullptr;
    zxdg_toplevel_decoration_v1* FDecoration = nullptr;
    // Logical size held between the toplevel's configure and the surface's configure that
    // completes it.
    std::optional<TSize> FSuggested;
};

const xdg_surface_listener XdgToplevel::SurfaceListener = {
    .configure =
        [](void* data, xdg_surface* surface, std::uint32_t serial) {
            auto* self = static_cast<XdgToplevel*>(data);
            // The acknowledgement must precede the commit that answers this configure; that commit
            // comes later, from the window's Refresh.
            xdg_surface_ack_configure(surface, serial);
            // Taking the suggestion empties it, so a size is used once. After 800x600, a configure
            // with 0x0 passes on no size and the window stays as it is.
            self->FEvents.Configured(std::exchange(self->FSuggested, std::nullopt));
        },
};

// These values are only stored here, since they take effect with the xdg_surface configure that
// follows.
const xdg_toplevel_listener XdgToplevel::ToplevelListener = {
    .configure =
        [](void* data, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array*) {
            // Zero: the client chooses, which is the size it has.
            if (width > 0 && height > 0)
                static_cast<XdgToplevel*>(data)->FSuggested = TSize{width, height};
        },
    .close = [](void* data,
                xdg_toplevel*) { static_cast<XdgToplevel*>(data)->FEvents.CloseRequested(); },
};

} // namespace

std::unique_ptr<Toplevel> CreateXdgToplevel(Display& display, wl_surface* surface,
                                            const WindowParams& params, ToplevelEvents& events) {
    return std::make_unique<XdgToplevel>(display, surface, params, events);
}

} // namespace Platform::Wayland
