#pragma once
// Conversions between the encodings the two editions keep their text in. Malformed input
// becomes U+FFFD, never an error: text is shown, not validated.

#include <string>
#include <string_view>

namespace Unicode {

std::u32string FromUtf8(std::string_view utf8);
std::u32string FromUtf16(std::u16string_view utf16);
std::string ToUtf8(std::u32string_view codePoints);
std::u16string ToUtf16(std::u32string_view codePoints);

inline std::string Utf16ToUtf8(std::u16string_view utf16) { return ToUtf8(FromUtf16(utf16)); }
inline std::u16string Utf8ToUtf16(std::string_view utf8) { return ToUtf16(FromUtf8(utf8)); }

} // namespace Unicode
