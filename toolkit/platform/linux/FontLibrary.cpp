#include "toolkit/platform/linux/FontLibrary.h"

#include "toolkit/platform/Platform.h"

#include <fontconfig/fontconfig.h>

namespace Platform {

namespace {

struct Libraries {
    FT_Library FreeType = nullptr;
    std::string Error;

    // HarfBuzz is not among them: it loads with the first line that needs shaping (LineLayout).
    Libraries() {
        if (!FcInit()) {
            Error = "fontconfig could not load its configuration";
        } else if (FT_Init_FreeType(&FreeType) != 0) {
            FreeType = nullptr;
            Error = "FreeType could not start";
        }
    }
    // Left to the end of the process: fonts cached for the whole run hold faces of it.
    Libraries(const Libraries&) = delete;
    Libraries& operator=(const Libraries&) = delete;
};

} // namespace

Result<FT_Library, FontError> SharedFreeType() {
    static const Libraries libraries;
    if (!libraries.FreeType) return FontError{FontErrorKind::SystemUnavailable, libraries.Error};
    return libraries.FreeType;
}

} // namespace Platform

// fontconfig reads dozens of configuration and cache files before it answers its first query;
// SharedFreeType's other callers wait for the first.
void Platform::WarmUpFonts() {
    (void)SharedFreeType();
}

std::unique_lock<std::mutex> Platform::LockFonts() {
    static std::mutex fonts;
    return std::unique_lock(fonts);
}
