// The libdbus-1 functions the accessibility bridge calls.

#include "toolkit/platform/linux/DBusLibrary.h"

#include "toolkit/platform/linux/LazyLibrary.h"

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

FB_DBUS_FUNCTIONS(FB_LAZY_FUNCTION)

namespace Platform {

namespace {

constexpr Platform::LazyFunction DBusFunctions[] = {FB_DBUS_FUNCTIONS(FB_LAZY_SLOT)};

} // namespace

const std::string& LoadDBus() {
    static const std::string missing = Platform::LoadLazyLibrary("libdbus-1.so.3", DBusFunctions);
    return missing;
}

} // namespace Platform
