#include "toolkit/platform/linux/FontLibrary.h"

#include "toolkit/platform/Platform.h"
#include "toolkit/platform/linux/HarfBuzzLibrary.h"

#include <fontconfig/fontconfig.h>
#include <system_error>
#include <thread>

namespace Platform {

namespace {

struct Libraries {
    FT_Library FreeType = nullptr;
    std::string Error;

    // HarfBuzz loads beside fontconfig's start, on a thread of its own, so that the first text
    // does not wait for both in turn. Its load holds the dynamic loader's lock, which every new
    // thread's creation waits for: it starts only once the font system does, after the form's
    // reading has started the pictures' decoders. Its absence is still the error told first.
    Libraries() {
        const std::string* missing = nullptr;
        std::jthread harfBuzz;
        try {
            harfBuzz = StartWorker([&missing] { missing = &LoadHarfBuzz(); });
        } catch (const std::system_error&) {
            missing = &LoadHarfBuzz();
        }
        const bool configured = FcInit();
        if (harfBuzz.joinable()) harfBuzz.join();
        if (!missing->empty()) {
            Error = *missing;
        } else if (!configured) {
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

// fontconfig reads dozens of configuration and cache files before it answers its first query,
// and HarfBuzz is loaded after them; SharedFreeType's other callers wait for the first.
void Platform::WarmUpFonts() {
    (void)SharedFreeType();
}

std::unique_lock<std::mutex> Platform::LockFonts() {
    static std::mutex fonts;
    return std::unique_lock(fonts);
}
