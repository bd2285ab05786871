#include "toolkit/platform/linux/PlainLine.h"

namespace Platform {

namespace {

// Characters that HarfBuzz's default shaper maps to their glyphs and nothing more where the
// face has them: letters, digits, punctuation and symbols of Latin, Latin-1 and Cyrillic, and
// a few typographic marks, with no combining marks, no format or control characters, no spaces
// but the plain one (others fall back to it), no soft hyphen (hidden) and no fraction slash
// (fractions are shaped).
bool InPlainRepertoire(char32_t c) {
    switch (c) {
    case 0x2013: // en dash
    case 0x2014: // em dash
    case 0x2018:
    case 0x2019:
    case 0x201C:
    case 0x201D: // quotation marks
    case 0x2026: // ellipsis
    case 0x2116: // numero sign
    case 0x02BC: // the Ukrainian apostrophe
        return true;
    default:
        return (c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xFF && c != 0xAD) ||
               (c >= 0x400 && c <= 0x45F) || c == 0x490 || c == 0x491;
    }
}

// The language systems the shaper may choose for a line in `language` (a BCP 47 tag), as it maps
// the languages whose lines the programs draw; all of them for any other.
LanguageSystems SystemsFor(std::string_view language) {
    if (language.empty()) return {};
    if (language == "en") return {false, OpenTypeTag("ENG ")};
    if (language == "ru") return {false, OpenTypeTag("RUS ")};
    if (language == "uk") return {false, OpenTypeTag("UKR ")};
    return {true, 0};
}

int RoundToPixels(FT_Pos subpixels) {
    return static_cast<int>((subpixels + 32) >> 6);
}

} // namespace

bool ShapesAsIs(SizedFace& face, std::u32string_view text, std::string_view language) {
    const ShapingTables* tables = face.Tables(SystemsFor(language));
    if (!tables) return false;
    unsigned previous = 0;
    for (const char32_t c : text) {
        if (!InPlainRepertoire(c)) return false;
        const unsigned glyph = FT_Get_Char_Index(face.Face(), c);
        if (glyph == 0 || tables->Touches(glyph)) return false;
        if (previous != 0 && tables->Touches(previous, glyph)) return false;
        previous = glyph;
    }
    return true;
}

void PlaceAsIs(SizedFace& face, std::u32string_view text, int& width, const PlaceGlyph& place) {
    for (const char32_t c : text) {
        const unsigned glyph = FT_Get_Char_Index(face.Face(), c);
        place({&face, glyph, width, 0});
        width += RoundToPixels(face.Advance(glyph)) + face.AdvanceExtra();
    }
}

} // namespace Platform
