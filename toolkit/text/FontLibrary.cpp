#include "toolkit/text/FontLibrary.h"

#include <fontconfig/fontconfig.h>
#include <thread>

namespace Text {

namespace {

struct Libraries {
    FT_Library FreeType = nullptr;
    std::string Error;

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
    if (!libraries.FreeType) return FontError{libraries.Error};
    return libraries.FreeType;
}

// fontconfig reads dozens of configuration and cache files before it answers its first query;
// the thread only starts the libraries, and SharedFreeType's first caller waits for it to end.
// Joined when the program ends, should it end that soon.
void StartFontSystem() {
    static std::jthread warmUp([] { (void)SharedFreeType(); });
}

std::unique_lock<std::mutex> LockFonts() {
    static std::mutex fonts;
    return std::unique_lock(fonts);
}

} // namespace Text
