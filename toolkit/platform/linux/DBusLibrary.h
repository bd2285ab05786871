#pragma once
// libdbus-1 as the accessibility bridge sees it: loaded when the program first asks the session
// bus whether assistive technology is on, after its first frame, and only where a session bus is
// named, so a start never waits for it and a run without a bus never maps it. The bridge includes
// this header instead of libdbus's own, and so calls each function through the pointer LoadDBus
// fills (LazyLibrary.h). Until that has succeeded, none may be called.

#include "toolkit/platform/linux/LazyLibrary.h"

#include <dbus/dbus.h>
#include <string>

#define FB_DBUS_FUNCTIONS(X)                                                                       \
    X(dbus_bus_set_unique_name)                                                                    \
    X(dbus_connection_close)                                                                       \
    X(dbus_connection_get_is_connected)                                                            \
    X(dbus_connection_get_unix_fd)                                                                 \
    X(dbus_connection_has_messages_to_send)                                                        \
    X(dbus_connection_open_private)                                                                \
    X(dbus_connection_pop_message)                                                                 \
    X(dbus_connection_read_write)                                                                  \
    X(dbus_connection_send)                                                                        \
    X(dbus_connection_unref)                                                                       \
    X(dbus_error_free)                                                                             \
    X(dbus_error_init)                                                                             \
    X(dbus_error_is_set)                                                                           \
    X(dbus_message_append_args)                                                                    \
    X(dbus_message_get_args)                                                                       \
    X(dbus_message_get_interface)                                                                  \
    X(dbus_message_get_member)                                                                     \
    X(dbus_message_get_no_reply)                                                                   \
    X(dbus_message_get_path)                                                                       \
    X(dbus_message_get_reply_serial)                                                               \
    X(dbus_message_get_type)                                                                       \
    X(dbus_message_has_signature)                                                                  \
    X(dbus_message_is_method_call)                                                                 \
    X(dbus_message_is_signal)                                                                      \
    X(dbus_message_iter_append_basic)                                                              \
    X(dbus_message_iter_close_container)                                                           \
    X(dbus_message_iter_get_arg_type)                                                              \
    X(dbus_message_iter_get_basic)                                                                 \
    X(dbus_message_iter_init)                                                                      \
    X(dbus_message_iter_init_append)                                                               \
    X(dbus_message_iter_next)                                                                      \
    X(dbus_message_iter_open_container)                                                            \
    X(dbus_message_iter_recurse)                                                                   \
    X(dbus_message_new_error)                                                                      \
    X(dbus_message_new_method_call)                                                                \
    X(dbus_message_new_method_return)                                                              \
    X(dbus_message_new_signal)                                                                     \
    X(dbus_message_set_auto_start)                                                                 \
    X(dbus_message_unref)
FB_DBUS_FUNCTIONS(FB_LAZY_POINTER)
#define dbus_bus_set_unique_name FB_LAZY(dbus_bus_set_unique_name)
#define dbus_connection_close FB_LAZY(dbus_connection_close)
#define dbus_connection_get_is_connected FB_LAZY(dbus_connection_get_is_connected)
#define dbus_connection_get_unix_fd FB_LAZY(dbus_connection_get_unix_fd)
#define dbus_connection_has_messages_to_send FB_LAZY(dbus_connection_has_messages_to_send)
#define dbus_connection_open_private FB_LAZY(dbus_connection_open_private)
#define dbus_connection_pop_message FB_LAZY(dbus_connection_pop_message)
#define dbus_connection_read_write FB_LAZY(dbus_connection_read_write)
#define dbus_connection_send FB_LAZY(dbus_connection_send)
#define dbus_connection_unref FB_LAZY(dbus_connection_unref)
#define dbus_error_free FB_LAZY(dbus_error_free)
#define dbus_error_init FB_LAZY(dbus_error_init)
#define dbus_error_is_set FB_LAZY(dbus_error_is_set)
#define dbus_message_append_args FB_LAZY(dbus_message_append_args)
#define dbus_message_get_args FB_LAZY(dbus_message_get_args)
#define dbus_message_get_interface FB_LAZY(dbus_message_get_interface)
#define dbus_message_get_member FB_LAZY(dbus_message_get_member)
#define dbus_message_get_no_reply FB_LAZY(dbus_message_get_no_reply)
#define dbus_message_get_path FB_LAZY(dbus_message_get_path)
#define dbus_message_get_reply_serial FB_LAZY(dbus_message_get_reply_serial)
#define dbus_message_get_type FB_LAZY(dbus_message_get_type)
#define dbus_message_has_signature FB_LAZY(dbus_message_has_signature)
#define dbus_message_is_method_call FB_LAZY(dbus_message_is_method_call)
#define dbus_message_is_signal FB_LAZY(dbus_message_is_signal)
#define dbus_message_iter_append_basic FB_LAZY(dbus_message_iter_append_basic)
#define dbus_message_iter_close_container FB_LAZY(dbus_message_iter_close_container)
#define dbus_message_iter_get_arg_type FB_LAZY(dbus_message_iter_get_arg_type)
#define dbus_message_iter_get_basic FB_LAZY(dbus_message_iter_get_basic)
#define dbus_message_iter_init FB_LAZY(dbus_message_iter_init)
#define dbus_message_iter_init_append FB_LAZY(dbus_message_iter_init_append)
#define dbus_message_iter_next FB_LAZY(dbus_message_iter_next)
#define dbus_message_iter_open_container FB_LAZY(dbus_message_iter_open_container)
#define dbus_message_iter_recurse FB_LAZY(dbus_message_iter_recurse)
#define dbus_message_new_error FB_LAZY(dbus_message_new_error)
#define dbus_message_new_method_call FB_LAZY(dbus_message_new_method_call)
#define dbus_message_new_method_return FB_LAZY(dbus_message_new_method_return)
#define dbus_message_new_signal FB_LAZY(dbus_message_new_signal)
#define dbus_message_set_auto_start FB_LAZY(dbus_message_set_auto_start)
#define dbus_message_unref FB_LAZY(dbus_message_unref)

namespace Platform {

// Loads libdbus-1 once. Empty when it is there; else one line naming what is missing.
const std::string& LoadDBus();

} // namespace Platform
