#pragma once
// One face file opened at one em size, with the glyphs rasterised so far, what its layout tables
// would do to a line, and its HarfBuzz font once a line needs shaping.

#include "toolkit/objects/Result.h"
#include "toolkit/platform/FontError.h"
#include "toolkit/platform/linux/FontQuery.h"
#include "toolkit/platform/linux/ShapingTables.h"
#include "toolkit/raster/CoverageBlend.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Platform {

struct GlyphImage {
    int Left = 0; // from the pen position to the mask's left edge
    int Top = 0;  // from the baseline up to the mask's top edge
    Raster::CoverageMask Mask;
};

struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using OwnedFace = std::unique_ptr<FT_FaceRec_, FaceCloser>;

// Opens a face file unsized, so that its design metrics can choose the size. Call with
// LockFonts() held, as for everything here.
Result<OwnedFace, FontError> OpenFaceFile(const FaceSource& source);

class SizedFace {
public:
    static Result<std::unique_ptr<SizedFace>, FontError> Create(FaceSource source, OwnedFace face,
                                                                FT_F26Dot6 em, bool monochrome);
    ~SizedFace();
    SizedFace(const SizedFace&) = delete;
    SizedFace& operator=(const SizedFace&) = delete;

    FT_Face Face() const { return FFace; }
    // Made on first use: only a line that needs shaping loads HarfBuzz (LoadHarfBuzz), which
    // must have succeeded before this is called.
    hb_font_t* Shaper();
    // What the face's layout tables would do to a line in these languages, read on first use;
    // null when the face has rules of a kind that ShapingTables does not read (legacy kerning
    // alone, another layout system, variations) or tables it cannot vouch for.
    const ShapingTables* Tables(LanguageSystems languages);
    // The glyph's advance as HarfBuzz's FreeType functions give it, hinted as the glyph's image
    // is: in 1/64 pixel.
    FT_Pos Advance(unsigned index);
    const FaceSource& Source() const { return FSource; }
    bool Covers(char32_t c) const { return FT_Get_Char_Index(FFace, c) != 0; }
    // Pixels that synthetic bold adds to every advance.
    int AdvanceExtra() const { return FAdvanceExtra; }

    const GlyphImage& Glyph(unsigned index);

private:
    SizedFace(FaceSource source, OwnedFace face, bool monochrome);

    FaceSource FSource;
    OwnedFace FOwnedFace;
    FT_Face FFace = nullptr;
    hb_font_t* FShaper = nullptr;
    std::vector<std::pair<LanguageSystems, std::optional<ShapingTables>>> FTables;
    std::unordered_map<unsigned, FT_Pos> FAdvances;
    FT_Int32 FLoadFlags = 0;
    FT_Render_Mode FRenderMode = FT_RENDER_MODE_NORMAL;
    std::optional<FT_Matrix> FSlant;
    int FAdvanceExtra = 0;
    std::unordered_map<unsigned, GlyphImage> FGlyphs;
};

} // namespace Platform
