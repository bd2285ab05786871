#pragma once
// The arrow the pointer shows over our windows. A Wayland client that sets no cursor keeps
// whatever the pointer showed before it came (a resize arrow, a text beam), so each entry sets
// it; the theme loads on the first one, not at start-up.

#include <cstdint>

struct wl_compositor;
struct wl_cursor_theme;
struct wl_pointer;
struct wl_shm;
struct wl_surface;

namespace Platform::Wayland {

class PointerCursor {
public:
    PointerCursor(wl_compositor* compositor, wl_shm* shm) : FCompositor(compositor), FShm(shm) {}
    ~PointerCursor();
    PointerCursor(const PointerCursor&) = delete;
    PointerCursor& operator=(const PointerCursor&) = delete;

    // For the entry `serial`, with the pixels of `scale` (the largest output scale).
    void Show(wl_pointer* pointer, std::uint32_t serial, int scale);

private:
    wl_compositor* FCompositor;
    wl_shm* FShm;
    wl_cursor_theme* FTheme = nullptr;
    int FThemeScale = 0;
    wl_surface* FSurface = nullptr;
};

} // namespace Platform::Wayland
