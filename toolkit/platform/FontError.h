#pragma once
// Why no font could be had: fontconfig or FreeType would not start, or no installed font opens.

#include <string>

namespace Text {

struct FontError {
    std::string Message;
};

} // namespace Text
