#pragma once
// fontconfig and FreeType, started once per process on first use and shared by every font.

#include "toolkit/objects/Result.h"
#include "toolkit/platform/FontError.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace Platform {

// Starts both libraries the first time; later calls return the same library or the same error.
Result<FT_Library, FontError> SharedFreeType();

// Platform::LockFonts() also serialises FreeType, which lets one thread at a time use a
// library and its faces.

} // namespace Platform
