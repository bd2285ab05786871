#include "toolkit/platform/wayland/PointerCursor.h"

#include "toolkit/platform/wayland/ClientLibraries.h"

#include <cstdlib>

namespace Platform::Wayland {

namespace {

// The desktop's cursor settings, as every toolkit on it reads them.
int ThemeSize() {
    const char* size = std::getenv("XCURSOR_SIZE");
    const int parsed = size ? std::atoi(size) : 0;
    // An unset, non-numeric, zero or negative size becomes 24, as atoi yields 0 for text such as
    // "abc".
    return parsed > 0 ? parsed : 24;
}

} // namespace

PointerCursor::~PointerCursor() {
    if (FSurface) wl_surface_destroy(FSurface);
    if (FTheme) wl_cursor_theme_destroy(FTheme);
}

void PointerCursor::Show(wl_pointer* pointer, std::uint32_t serial, int scale) {
    // A theme is loaded for one pixel size, so a new scale needs a reload: size 24 at scale 2
    // loads 48-pixel images.
    if (!FTheme || FThemeScale != scale) {
        if (FTheme) wl_cursor_theme_destroy(FTheme);
        FTheme = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), ThemeSize() * scale, FShm);
        FThemeScale = scale;
    }
    wl_cursor* cursor = FTheme ? wl_cursor_theme_get_cursor(FTheme, "left_ptr") : nullptr;
    if (!cursor && FTheme) cursor = wl_cursor_theme_get_cursor(FTheme, "default");
    if (!cursor || cursor->image_count == 0) return; // the compositor's choice then
    wl_cursor_image* image = cursor->images[0];
    wl_buffer* buffer = wl_cursor_image_get_buffer(image);
    if (!buffer) return;
    if (!FSurface) FSurface = wl_compositor_create_surface(FCompositor);
    wl_surface_set_buffer_scale(FSurface, scale);
    wl_surface_attach(FSurface, buffer, 0, 0);
    wl_surface_damage_buffer(FSurface, 0, 0, static_cast<std::int32_t>(image->width),
                             static_cast<std::int32_t>(image->height));
    wl_surface_commit(FSurface);
    // The hotspot is in image pixels but the request wants surface units: 10 at scale 2 becomes 5.
    wl_pointer_set_cursor(pointer, serial, FSurface,
                          static_cast<std::int32_t>(image->hotspot_x) / scale,
                          static_cast<std::int32_t>(image->hotspot_y) / scale);
}

} // namespace Platform::Wayland
