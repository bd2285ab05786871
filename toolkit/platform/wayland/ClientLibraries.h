#pragma once
// The Wayland client libraries (libwayland-client, libwayland-cursor, libdecor) as the backend
// sees them: loaded when the program connects to a compositor, not when it starts, and
// libxkbcommon when a keyboard's keymap comes, so a program on X11 never maps them. Every file
// of the backend includes this header instead of the libraries' and the generated protocols'
// own, and so calls each function through the pointer LoadClientLibraries (LoadKeymapLibrary
// for xkb_*) fills (LazyLibrary.h). Until that has succeeded, none may be called.

#include "toolkit/platform/linux/LazyLibrary.h"

#include <string>
#include <wayland-client-core.h>
#include <wayland-cursor.h>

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
FB_WAYLAND_CLIENT_FUNCTIONS(FB_LAZY_POINTER)
#define wl_display_cancel_read FB_LAZY(wl_display_cancel_read)
#define wl_display_connect FB_LAZY(wl_display_connect)
#define wl_display_disconnect FB_LAZY(wl_display_disconnect)
#define wl_display_dispatch_pending FB_LAZY(wl_display_dispatch_pending)
#define wl_display_flush FB_LAZY(wl_display_flush)
#define wl_display_get_error FB_LAZY(wl_display_get_error)
#define wl_display_get_fd FB_LAZY(wl_display_get_fd)
#define wl_display_get_protocol_error FB_LAZY(wl_display_get_protocol_error)
#define wl_display_prepare_read FB_LAZY(wl_display_prepare_read)
#define wl_display_read_events FB_LAZY(wl_display_read_events)
#define wl_display_roundtrip FB_LAZY(wl_display_roundtrip)
#define wl_log_set_handler_client FB_LAZY(wl_log_set_handler_client)
#define wl_proxy_add_listener FB_LAZY(wl_proxy_add_listener)
#define wl_proxy_destroy FB_LAZY(wl_proxy_destroy)
#define wl_proxy_get_version FB_LAZY(wl_proxy_get_version)
#define wl_proxy_marshal_flags FB_LAZY(wl_proxy_marshal_flags)

#define FB_WAYLAND_CURSOR_FUNCTIONS(X)                                                             \
    X(wl_cursor_image_get_buffer)                                                                  \
    X(wl_cursor_theme_destroy)                                                                     \
    X(wl_cursor_theme_get_cursor)                                                                  \
    X(wl_cursor_theme_load)
FB_WAYLAND_CURSOR_FUNCTIONS(FB_LAZY_POINTER)
#define wl_cursor_image_get_buffer FB_LAZY(wl_cursor_image_get_buffer)
#define wl_cursor_theme_destroy FB_LAZY(wl_cursor_theme_destroy)
#define wl_cursor_theme_get_cursor FB_LAZY(wl_cursor_theme_get_cursor)
#define wl_cursor_theme_load FB_LAZY(wl_cursor_theme_load)

// libdecor's header brings the core protocol's glue, which now calls through the pointers.
#include <libdecor.h>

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
FB_LIBDECOR_FUNCTIONS(FB_LAZY_POINTER)
#define libdecor_configuration_get_content_size FB_LAZY(libdecor_configuration_get_content_size)
#define libdecor_decorate FB_LAZY(libdecor_decorate)
#define libdecor_frame_commit FB_LAZY(libdecor_frame_commit)
#define libdecor_frame_map FB_LAZY(libdecor_frame_map)
#define libdecor_frame_set_app_id FB_LAZY(libdecor_frame_set_app_id)
#define libdecor_frame_set_title FB_LAZY(libdecor_frame_set_title)
#define libdecor_frame_unref FB_LAZY(libdecor_frame_unref)
#define libdecor_new FB_LAZY(libdecor_new)
#define libdecor_state_free FB_LAZY(libdecor_state_free)
#define libdecor_state_new FB_LAZY(libdecor_state_new)
#define libdecor_unref FB_LAZY(libdecor_unref)

#include <xkbcommon/xkbcommon.h>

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
FB_XKBCOMMON_FUNCTIONS(FB_LAZY_POINTER)
#define xkb_context_new FB_LAZY(xkb_context_new)
#define xkb_context_unref FB_LAZY(xkb_context_unref)
#define xkb_keymap_key_repeats FB_LAZY(xkb_keymap_key_repeats)
#define xkb_keymap_new_from_buffer FB_LAZY(xkb_keymap_new_from_buffer)
#define xkb_keymap_unref FB_LAZY(xkb_keymap_unref)
#define xkb_state_key_get_one_sym FB_LAZY(xkb_state_key_get_one_sym)
#define xkb_state_mod_name_is_active FB_LAZY(xkb_state_mod_name_is_active)
#define xkb_state_new FB_LAZY(xkb_state_new)
#define xkb_state_unref FB_LAZY(xkb_state_unref)
#define xkb_state_update_mask FB_LAZY(xkb_state_update_mask)

// The extension protocols' glue, generated at build time (CMakeLists.txt), also after the
// mapping.
#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace Platform::Wayland {

// Loads the libraries once. Empty when they are there; else one line naming what is missing.
const std::string& LoadClientLibraries();

// libxkbcommon, which reads the keyboard's keymap: loaded once, when the compositor first sends
// one. Empty when it is there; without it the window takes no keys, and works on with the mouse.
const std::string& LoadKeymapLibrary();

} // namespace Platform::Wayland
