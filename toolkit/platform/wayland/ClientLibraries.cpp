// The functions the backend calls in the Wayland client libraries and libxkbcommon. The core
// protocol's interface descriptions, the only data of theirs it uses, are generated into the
// backend itself (CMakeLists.txt).

#include "toolkit/platform/wayland/ClientLibraries.h"

#include "toolkit/platform/linux/LazyLibrary.h"

#define FB_WAYLAND_CLIENT_FUNCTIONS(X)                                                             \
    X(wl_display_cancel_read)                                                                      \
    X(wl_display_connect)                                                                          \
    X(wl_display_disconnect)                                                                       \
    X(wl_display_dispatch_pending)                                                                 \
    X(wl_display_flush)                                                                            \
    X(wl_display_get_error)                                                                        \
    X(wl_display_get_fd)                                                                           \
    X(wl_display_get_protocol_error)                                                               \
    X(wl_display_prepare_read)                                                                     \
    X(wl_display_read_events)                                                                      \
    X(wl_display_roundtrip)                                                                        \
    X(wl_log_set_handler_client)                                                                   \
    X(wl_proxy_add_listener)                                                                       \
    X(wl_proxy_destroy)                                                                            \
    X(wl_proxy_get_version)                                                                        \
    X(wl_proxy_marshal_flags)
#define FB_WAYLAND_CURSOR_FUNCTIONS(X)                                                             \
    X(wl_cursor_image_get_buffer)                                                                  \
    X(wl_cursor_theme_destroy)                                                                     \
    X(wl_cursor_theme_get_cursor)                                                                  \
    X(wl_cursor_theme_load)
#define FB_LIBDECOR_FUNCTIONS(X)                                                                   \
    X(libdecor_configuration_get_content_size)                                                     \
    X(libdecor_decorate)                                                                           \
    X(libdecor_frame_commit)                                                                       \
    X(libdecor_frame_map)                                                                          \
    X(libdecor_frame_set_app_id)                                                                   \
    X(libdecor_frame_set_title)                                                                    \
    X(libdecor_frame_unref)                                                                        \
    X(libdecor_new)                                                                                \
    X(libdecor_state_free)                                                                         \
    X(libdecor_state_new)                                                                          \
    X(libdecor_unref)

#define FB_XKBCOMMON_FUNCTIONS(X)                                                                  \
    X(xkb_context_new)                                                                             \
    X(xkb_context_unref)                                                                           \
    X(xkb_keymap_key_repeats)                                                                      \
    X(xkb_keymap_new_from_buffer)                                                                  \
    X(xkb_keymap_unref)                                                                            \
    X(xkb_state_key_get_one_sym)                                                                   \
    X(xkb_state_mod_name_is_active)                                                                \
    X(xkb_state_new)                                                                               \
    X(xkb_state_unref)                                                                             \
    X(xkb_state_update_mask)

FB_WAYLAND_CLIENT_FUNCTIONS(FB_LAZY_FUNCTION)
FB_WAYLAND_CURSOR_FUNCTIONS(FB_LAZY_FUNCTION)
FB_LIBDECOR_FUNCTIONS(FB_LAZY_FUNCTION)
FB_XKBCOMMON_FUNCTIONS(FB_LAZY_FUNCTION)

namespace Platform::Wayland {

namespace {

constexpr LazyFunction ClientFunctions[] = {FB_WAYLAND_CLIENT_FUNCTIONS(FB_LAZY_SLOT)};
constexpr LazyFunction CursorFunctions[] = {FB_WAYLAND_CURSOR_FUNCTIONS(FB_LAZY_SLOT)};
constexpr LazyFunction LibdecorFunctions[] = {FB_LIBDECOR_FUNCTIONS(FB_LAZY_SLOT)};
constexpr LazyFunction XkbcommonFunctions[] = {FB_XKBCOMMON_FUNCTIONS(FB_LAZY_SLOT)};

std::string Load() {
    // libdecor after libwayland-client, which it needs.
    std::string missing = LoadLazyLibrary("libwayland-client.so.0", ClientFunctions);
    if (missing.empty()) missing = LoadLazyLibrary("libwayland-cursor.so.0", CursorFunctions);
    if (missing.empty()) missing = LoadLazyLibrary("libdecor-0.so.0", LibdecorFunctions);
    return missing;
}

} // namespace

const std::string& LoadClientLibraries() {
    static const std::string missing = Load();
    return missing;
}

const std::string& LoadKeymapLibrary() {
    static const std::string missing = LoadLazyLibrary("libxkbcommon.so.0", XkbcommonFunctions);
    return missing;
}

} // namespace Platform::Wayland
