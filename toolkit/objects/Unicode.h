#pragma once
// Conversions between the encodings that meet here: UTF-8 (files, fontconfig), UTF-16 (the
// class library's strings) and code points (shaping). Malformed input never stops a conversion:
// each maximal ill-formed subsequence becomes one U+FFFD, as the Unicode standard recommends.

#include <string>
#include <string_view>

namespace Unicode {

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

std::u32string FromUtf8(std::string_view utf8);
std::u32string FromUtf16(std::u16string_view utf16);
std::string ToUtf8(std::u16string_view utf16);
std::string ToUtf8(std::u32string_view codePoints);
std::u16string ToUtf16(std::string_view utf8);

} // namespace Unicode
