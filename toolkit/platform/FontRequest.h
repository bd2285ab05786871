#pragma once
// A font as a form describes it, in the terms of a Windows logical font.

#include <string>

namespace Platform {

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

// Windows character set ids that a form may carry, once for every use: the name code here
// knows a set by, the name a description stores it under, and its id.
#define FB_CHARSETS(X)                                                                             \
    X(Ansi, ANSI_CHARSET, 0)                                                                       \
    X(Default, DEFAULT_CHARSET, 1)                                                                 \
    X(Symbol, SYMBOL_CHARSET, 2)                                                                   \
    X(Mac, MAC_CHARSET, 77)                                                                        \
    X(ShiftJis, SHIFTJIS_CHARSET, 128)                                                             \
    X(Hangul, HANGEUL_CHARSET, 129)                                                                \
    X(Johab, JOHAB_CHARSET, 130)                                                                   \
    X(Gb2312, GB2312_CHARSET, 134)                                                                 \
    X(ChineseBig5, CHINESEBIG5_CHARSET, 136)                                                       \
    X(Greek, GREEK_CHARSET, 161)                                                                   \
    X(Turkish, TURKISH_CHARSET, 162)                                                               \
    X(Vietnamese, VIETNAMESE_CHARSET, 163)                                                         \
    X(Hebrew, HEBREW_CHARSET, 177)                                                                 \
    X(Arabic, ARABIC_CHARSET, 178)                                                                 \
    X(Baltic, BALTIC_CHARSET, 186)                                                                 \
    X(Russian, RUSSIAN_CHARSET, 204)                                                               \
    X(Thai, THAI_CHARSET, 222)                                                                     \
    X(EastEurope, EASTEUROPE_CHARSET, 238)                                                         \
    X(Oem, OEM_CHARSET, 255)

namespace Charset {
#define FB_CHARSET_ID(name, stored, id) inline constexpr int name = id;
FB_CHARSETS(FB_CHARSET_ID)
#undef FB_CHARSET_ID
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
    Platform::Pitch Pitch = Platform::Pitch::Default;
    Platform::Quality Quality = Platform::Quality::Default;

    friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

struct TextExtent {
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TextExtent&, const TextExtent&) = default;
};

} // namespace Platform
