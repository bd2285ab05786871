#pragma once
// Windows picks a font that covers a character set; fontconfig's nearest notion is a language.

#include <string_view>

namespace Platform {

// The fontconfig language that stands for a Windows character set, or "" where a character set
// names no language (DEFAULT, SYMBOL, OEM, unknown ids).
std::string_view LanguageForCharset(int charset);

} // namespace Platform
