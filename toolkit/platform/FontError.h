#pragma once
// Why no font could be had, with its kind kept for the caller: the system's font machinery would
// not start (fontconfig, FreeType, a GDI device context), or no installed font opens.

#include <string>

namespace Platform {

enum class FontErrorKind { SystemUnavailable, NoUsableFace };

struct FontError {
    FontErrorKind Kind = FontErrorKind::NoUsableFace;
    std::string Message;
};

} // namespace Platform
