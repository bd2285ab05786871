#pragma once
// Conversions between the encodings that meet here: UTF-8 (files, fontconfig), UTF-16 (the
// class library's strings) and code points (shaping). Malformed input never stops a conversion:
// each maximal ill-formed subsequence becomes one U+FFFD, as the Unicode standard recommends.

#include <cstddef>
#include <string>
#include <string_view>

namespace Unicode {

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';
inline constexpr char32_t MaxCodePoint = 0x10FFFF;

inline bool IsSurrogate(char32_t code) {
    return code >= 0xD800 && code <= 0xDFFF;
}

// One step at a time, for readers that must refuse malformed text rather than mend it:
// decodes one well-formed UTF-8 sequence at text[index] and returns its length, or 0 when the
// bytes there are not one (overlong forms, surrogates and values past MaxCodePoint included).
std::size_t DecodeUtf8(std::string_view text, std::size_t index, char32_t& code);
// A surrogate or a value past MaxCodePoint is written as U+FFFD.
void AppendUtf8(std::string& text, char32_t code);
// A value past MaxCodePoint is written as U+FFFD; a lone surrogate code as that unit.
void AppendUtf16(std::u16string& text, char32_t code);

std::u32string FromUtf8(std::string_view utf8);
std::u32string FromUtf16(std::u16string_view utf16);
std::string ToUtf8(std::u16string_view utf16);
std::string ToUtf8(std::u32string_view codePoints);
std::u16string ToUtf16(std::string_view utf8);
std::u16string ToUtf16(std::u32string_view codePoints);

} // namespace Unicode
