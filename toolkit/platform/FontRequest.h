#pragma once
// A font as a form describes it, in the terms of a Windows logical font.

#include <string>

namespace Text {

enum class Pitch { Default, Fixed, Variable };

// Everything but NonAntialiased renders anti-aliased grey; there is no sub-pixel rendering.
enum class Quality {
    Default,
    Draft,
    Proof,
    NonAntialiased,
    Antialiased,
    ClearType,
    ClearTypeNatural
};

// Windows character set ids that a form may carry.
namespace Charset {
inline constexpr int Ansi = 0;
inline constexpr int Default = 1;
inline constexpr int Symbol = 2;
inline constexpr int Mac = 77;
inline constexpr int ShiftJis = 128;
inline constexpr int Hangul = 129;
inline constexpr int Johab = 130;
inline constexpr int Gb2312 = 134;
inline constexpr int ChineseBig5 = 136;
inline constexpr int Greek = 161;
inline constexpr int Turkish = 162;
inline constexpr int Vietnamese = 163;
inline constexpr int Hebrew = 177;
inline constexpr int Arabic = 178;
inline constexpr int Baltic = 186;
inline constexpr int Russian = 204;
inline constexpr int Thai = 222;
inline constexpr int EastEurope = 238;
inline constexpr int Oem = 255;
} // namespace Charset

// The em height, in pixels, that Height == 0 stands for: the default GUI font's at 96 DPI.
inline constexpr int DefaultEmPixels = 13;

struct FontRequest {
    // A face name that is not installed falls back to the best installed match; a leading "@"
    // (a vertical-writing variant) is ignored.
    std::string Face;
    // Negative: the em height in pixels (character height without internal leading).
    // Positive: the cell height, ascent + descent. Zero: -DefaultEmPixels.
    int Height = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    int Charset = Charset::Default;
    Text::Pitch Pitch = Text::Pitch::Default;
    Text::Quality Quality = Text::Quality::Default;

    friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

struct TextExtent {
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TextExtent&, const TextExtent&) = default;
};

} // namespace Text
