// The libdbus-1 functions the accessibility bridge calls.

#include "toolkit/platform/linux/DBusLibrary.h"

namespace Platform {

namespace {

constexpr LazyFunction DBusFunctions[] = {FB_DBUS_FUNCTIONS(FB_LAZY_SLOT)};

} // namespace

const std::string& LoadDBus() {
    static const std::string missing = LoadLazyLibrary("libdbus-1.so.3", DBusFunctions);
    return missing;
}

} // namespace Platform
