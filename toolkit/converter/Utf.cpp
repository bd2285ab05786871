/*
 * Converts single code points to and from UTF-8 and to UTF-16; the decoder rejects malformed
 * input, while the two encoders rely on the caller to pass a code in range.
 */
#include "toolkit/converter/Utf.h"

namespace Streaming {

std::size_t DecodeUtf8(std::string_view text, std::size_t index, char32_t& code) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    // Read before any length check, so index must lie inside text.
    std::uint8_t lead = byte(index);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t minimum = 0;
    // C0 and C1 could only start overlong forms and bytes from F5 up would exceed the code range,
    // so both fall through to 0, as do stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - index < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        std::uint8_t next = byte(index + i);
        if ((next & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
        code = (code << 6) | (next & 0x3Fu);
    }
    // The lead byte alone does not settle validity: E0 80 80 yields 0, below its minimum, and F4
    // 90 80 80 yields 0x110000. By now code has been overwritten, so it means nothing when 0 is
    // returned.
    if (code < minimum || code > MaxCodePoint || IsSurrogate(code)) return 0;
    return length;
}

void AppendUtf8(std::string& text, char32_t code) {
    auto put = [&](char32_t bits) { text += static_cast<char>(bits); };
    if (code < 0x80) {
        put(code);
    } else if (code < 0x800) {
        put(0xC0 | (code >> 6));
        put(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        put(0xE0 | (code >> 12));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    } else {
        put(0xF0 | (code >> 18));
        put(0x80 | ((code >> 12) & 0x3F));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    }
}

void AppendUtf16(std::u16string& text, char32_t code) {
    if (code < 0x10000) {
        text += static_cast<char16_t>(code);
        return;
    }
    // For 0x1F600 the remainder is 0xF600, which splits into 0x3D and 0x200 and gives the units
    // D83D DE00.
    code -= 0x10000;
    text += static_cast<char16_t>(0xD800 + (code >> 10));
    text += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
}

} // namespace Streaming
