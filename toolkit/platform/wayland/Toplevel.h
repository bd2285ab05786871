#pragma once
// A surface's role as a top-level window with a frame: either xdg-shell with the compositor's own
// decorations, or libdecor drawing them where the compositor draws none.

#include "toolkit/platform/Platform.h"
#include "toolkit/raster/Geometry.h"

#include <memory>
#include <optional>
#include <string>

struct wl_surface;

namespace Platform::Wayland {

class Display;

class ToplevelEvents {
public:
    // The compositor's size for the content, in logical units, or none: the window's own. Returns
    // the size the window takes. The window may attach buffers from the first call on.
    virtual TSize Configured(std::optional<TSize> suggested) = 0;
    virtual void CloseRequested() = 0;
    // The frame changed and needs the surface committed with it.
    virtual void CommitRequested() = 0;

protected:
    ~ToplevelEvents() = default;
};

class Toplevel {
public:
    virtual ~Toplevel() = default;
    virtual void SetTitle(const std::string& utf8) = 0;
    // Asks for the first configure; the surface is committed here without a buffer.
    virtual void Map() = 0;
    // The window changed its content size itself (logical units).
    virtual void ContentResized(TSize logical) = 0;
};

// xdg-shell, asking the compositor for server-side decorations where it offers them.
std::unique_ptr<Toplevel> CreateXdgToplevel(Display& display, wl_surface* surface,
                                            const WindowParams& params, ToplevelEvents& events);
// libdecor's frame around the surface, for compositors that draw no decorations; null when
// libdecor cannot start.
std::unique_ptr<Toplevel> CreateLibdecorToplevel(Display& display, wl_surface* surface,
                                                 const WindowParams& params,
                                                 ToplevelEvents& events);

} // namespace Platform::Wayland
