// HarfBuzz's hb_ft functions shape with the program's own FreeType faces: the program offers its
// FreeType to the libraries it loads (CMakeLists.txt), so the one HarfBuzz brings along goes
// unused.

#include "toolkit/platform/linux/HarfBuzzLibrary.h"

namespace Platform {

namespace {

constexpr Platform::LazyFunction HarfBuzzFunctions[] = {FB_HARFBUZZ_FUNCTIONS(FB_LAZY_SLOT)};

} // namespace

// The result is empty when the library loaded and otherwise the error text, which SharedFreeType
// reports ahead of a fontconfig or FreeType failure. Call it before using any function in the
// list.
const std::string& LoadHarfBuzz() {
    // Being static, the load is tried once per process: threads that arrive meanwhile wait for it,
    // and a failure is kept rather than tried again. The reference returned stays good between
    // calls.
    static const std::string missing =
        Platform::LoadLazyLibrary("libharfbuzz.so.0", HarfBuzzFunctions);
    return missing;
}

} // namespace Platform
