#pragma once
// The few UTF-8 and UTF-16 steps the text form needs, strict about malformed input.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Streaming {

inline constexpr char32_t MaxCodePoint = 0x10FFFF;

inline bool IsSurrogate(char32_t code) {
    return code >= 0xD800 && code <= 0xDFFF;
}

// Decodes one well-formed UTF-8 sequence at text[index]; returns its length, or 0 when the bytes
// there are not one (overlong forms and surrogates included).
std::size_t DecodeUtf8(std::string_view text, std::size_t index, char32_t& code);

// Code points up to MaxCodePoint, surrogates excluded.
void AppendUtf8(std::string& text, char32_t code);
// Code points up to MaxCodePoint; a lone surrogate code becomes that unit.
void AppendUtf16(std::u16string& text, char32_t code);

} // namespace Streaming
