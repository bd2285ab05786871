// The functions the backend calls in the Wayland client libraries and libxkbcommon. The core
// protocol's interface descriptions, the only data of theirs it uses, are generated into the
// backend itself (CMakeLists.txt).

#include "toolkit/platform/wayland/ClientLibraries.h"

namespace Platform::Wayland {

namespace {

constexpr LazyFunction ClientFunctions[] = {FB_WAYLAND_CLIENT_FUNCTIONS(FB_LAZY_SLOT)};
constexpr LazyFunction CursorFunctions[] = {FB_WAYLAND_CURSOR_FUNCTIONS(FB_LAZY_SLOT)};
constexpr LazyFunction LibdecorFunctions[] = {FB_LIBDECOR_FUNCTIONS(FB_LAZY_SLOT)};
constexpr LazyFunction XkbcommonFunctions[] = {FB_XKBCOMMON_FUNCTIONS(FB_LAZY_SLOT)};

// Returns the first failure and tries nothing after it: when libwayland-cursor fails, the text is
// about that library alone and libdecor is not attempted. Empty means that all three loaded.
std::string Load() {
    // libdecor after libwayland-client, which it needs.
    std::string missing = LoadLazyLibrary("libwayland-client.so.0", ClientFunctions);
    if (missing.empty()) missing = LoadLazyLibrary("libwayland-cursor.so.0", CursorFunctions);
    // libdecor is required like the other two: ConnectBackend gives up on any text returned here,
    // even if the compositor would draw the frames itself.
    if (missing.empty()) missing = LoadLazyLibrary("libdecor-0.so.0", LibdecorFunctions);
    return missing;
}

} // namespace

// The static runs Load on the first call and keeps its answer, a failure included, so later calls
// neither load nor retry. The returned reference stays valid because the string has static
// storage.
const std::string& LoadClientLibraries() {
    static const std::string missing = Load();
    return missing;
}

const std::string& LoadKeymapLibrary() {
    static const std::string missing = LoadLazyLibrary("libxkbcommon.so.0", XkbcommonFunctions);
    return missing;
}

} // namespace Platform::Wayland
