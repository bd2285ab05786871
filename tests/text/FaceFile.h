#pragma once
// Reads a font file with FreeType directly, so tests check the text library against numbers it
// did not compute itself.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <stdexcept>
#include <string>
#include <string_view>

class FaceFile {
public:
    explicit FaceFile(std::string_view file) {
        if (FT_Init_FreeType(&FLibrary) != 0) throw std::runtime_error("FreeType");
        if (FT_New_Face(FLibrary, std::string(file).c_str(), 0, &FFace) != 0)
            throw std::runtime_error("cannot open " + std::string(file));
    }
    ~FaceFile() {
        FT_Done_Face(FFace);
        FT_Done_FreeType(FLibrary);
    }
    FaceFile(const FaceFile&) = delete;
    FaceFile& operator=(const FaceFile&) = delete;

    bool Covers(std::u32string_view text) const {
        for (const char32_t c : text)
            if (FT_Get_Char_Index(FFace, c) == 0) return false;
        return true;
    }
    bool IsFixedPitch() const { return FT_IS_FIXED_WIDTH(FFace); }
    bool IsBold() const { return (FFace->style_flags & FT_STYLE_FLAG_BOLD) != 0; }
    int UnitsPerEm() const { return FFace->units_per_EM; }
    // usWinAscent + usWinDescent, or hhea's where there is no OS/2 table.
    int WinAscent() const { return Os2() ? Os2()->usWinAscent : FFace->ascender; }
    int WinDescent() const { return Os2() ? Os2()->usWinDescent : -FFace->descender; }

private:
    const TT_OS2* Os2() const {
        return static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_OS2));
    }
    FT_Library FLibrary = nullptr;
    FT_Face FFace = nullptr;
};
