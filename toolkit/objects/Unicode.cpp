/*
 * Converts between UTF-8, UTF-16 and code points, with code points as the middle form: going from
 * one encoding to the other decodes the whole text, then appends it one code point at a time.
 * Decode reads UTF-8 both for DecodeUtf8, which reports malformed input as 0, and for FromUtf8,
 * which puts U+FFFD in its place and goes on. No state is kept between calls.
 */
#include "toolkit/objects/Unicode.h"

#include <cstdint>

namespace Unicode {

namespace {

// The range that the second byte of a sequence may take, which depends on the lead byte: it is
// what rules out overlong forms, surrogates and values past U+10FFFF.
struct LeadByte {
    int Length = 0; // 0: the byte cannot start a sequence
    std::uint8_t SecondLow = 0x80;
    std::uint8_t SecondHigh = 0xBF;
};

LeadByte ClassifyLead(std::uint8_t b) {
    if (b < 0x80) return {1};
    if (b >= 0xC2 && b <= 0xDF) return {2};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    // 0xED also lies in the range tested next, so its narrower case must come first: ED 9F BF is
    // U+D7FF, the last value before the surrogates.
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {3};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {4};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    // Continuation bytes, 0xC0 and 0xC1 (which could only begin overlong forms) and 0xF5 upwards
    // end here with Length 0.
    return {};
}

// The longest well-formed start of a sequence at text[index]: its code point so far, how many
// bytes it took, and whether they make a whole character.
struct Step {
    char32_t Code = 0;
    std::size_t Taken = 1;
    bool Complete = false;
};

// The index must be below text.size(), as the lead byte is read unchecked.
Step Decode(std::string_view text, std::size_t index) {
    const auto lead = static_cast<std::uint8_t>(text[index]);
    const LeadByte kind = ClassifyLead(lead);
    // The default Step takes one byte, so FromUtf8 still moves past a byte that starts nothing.
    if (kind.Length == 0) return {};
    Step step;
    step.Code = kind.Length == 1   ? lead
                : kind.Length == 2 ? lead & 0x1Fu
                : kind.Length == 3 ? lead & 0x0Fu
                                   : lead & 0x07u;
    // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC. Text ending after
    // E2 82 leaves Taken at 2 of 3, hence incomplete.
    for (; step.Taken < static_cast<std::size_t>(kind.Length) && index + step.Taken < text.size();
         ++step.Taken) {
        const auto b = static_cast<std::uint8_t>(text[index + step.Taken]);
        const std::uint8_t low = step.Taken == 1 ? kind.SecondLow : 0x80;
        const std::uint8_t high = step.Taken == 1 ? kind.SecondHigh : 0xBF;
        if (b < low || b > high) break;
        step.Code = (step.Code << 6) | (b & 0x3Fu);
    }
    step.Complete = step.Taken == static_cast<std::size_t>(kind.Length);
    return step;
}

} // namespace

std::size_t DecodeUtf8(std::string_view text, std::size_t index, char32_t& code) {
    const Step step = Decode(text, index);
    // On failure the caller's code keeps its old value.
    if (!step.Complete) return 0;
    code = step.Code;
    return step.Taken;
}

void AppendUtf8(std::string& out, char32_t c) {
    // Replacing before the length is chosen sends U+FFFD through the three-byte branch.
    if (c > MaxCodePoint || IsSurrogate(c)) c = ReplacementCharacter;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c > MaxCodePoint) c = ReplacementCharacter;
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // The remaining 20 bits are split in two tens: U+1F600 becomes 0xF600, giving the units
        // D83D and DE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

std::u32string FromUtf8(std::string_view utf8) {
    std::u32string out;
    // Every step consumes at least one byte and yields one code point, so this is always enough.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Step step = Decode(utf8, i);
        // A cut-short sequence is replaced whole; the byte that broke it starts afresh.
        out += step.Complete ? step.Code : ReplacementCharacter;
        i += step.Taken;
    }
    return out;
}

std::u32string FromUtf16(std::u16string_view utf16) {
    std::u32string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char32_t unit = utf16[i];
        // The bound is tested before the next unit is read; a high surrogate without its low half
        // becomes U+FFFD, and the unit after it is decoded on its own.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            out += 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00u);
            ++i;
        } else {
            out += IsSurrogate(unit) ? ReplacementCharacter : unit;
        }
    }
    return out;
}

std::string ToUtf8(std::u16string_view utf16) {
    std::string out;
    // Only a starting size, since one unit can need three bytes.
    out.reserve(utf16.size());
    for (const char32_t c : FromUtf16(utf16))
        AppendUtf8(out, c);
    return out;
}

std::string ToUtf8(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (const char32_t c : codePoints)
        AppendUtf8(out, c);
    return out;
}

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (const char32_t c : FromUtf8(utf8))
        AppendUtf16(out, c);
    return out;
}

std::u16string ToUtf16(std::u32string_view codePoints) {
    std::u16string out;
    out.reserve(codePoints.size());
    for (const char32_t c : codePoints)
        AppendUtf16(out, c);
    return out;
}

} // namespace Unicode
