#include "toolkit/platform/x11/Latin1.h"

#include "toolkit/objects/Unicode.h"

namespace Platform::X11 {

std::optional<std::string> Latin1FromUtf8(std::string_view utf8) {
    std::string latin1;
    latin1.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t code = 0;
        const std::size_t length = Unicode::DecodeUtf8(utf8, i, code);
        // Anything past U+00FF is past Latin-1; a malformed sequence is not text at all.
        if (length == 0 || code > 0xFF) return std::nullopt;
        latin1 += static_cast<char>(code);
        i += length;
    }
    return latin1;
}

} // namespace Platform::X11
