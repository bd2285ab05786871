#include "toolkit/platform/linux/SizedFace.h"

#include "toolkit/platform/linux/FontLibrary.h"
#include "toolkit/platform/linux/HarfBuzzLibrary.h"

#include FT_ADVANCES_H
#include FT_BITMAP_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include <algorithm>
#include <cmath>
#include <utility>

namespace Platform {

namespace {

FT_Fixed ToFixed(double value) {
    return static_cast<FT_Fixed>(std::lround(value * 65536.0));
}

// What FT_GlyphSlot_Embolden widens a glyph by, in 1/64 pixel.
FT_Pos EmboldenStrength(FT_Face face) {
    return FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24;
}

GlyphImage CopyCoverage(FT_Library library, const FT_GlyphSlot slot) {
    GlyphImage image{slot->bitmap_left, slot->bitmap_top, {}};
    FT_Bitmap grey;
    FT_Bitmap_Init(&grey);
    // One byte a pixel whatever the rasteriser produced (1-bit for monochrome).
    if (FT_Bitmap_Convert(library, &slot->bitmap, &grey, 1) == 0 && grey.width > 0 &&
        grey.rows > 0) {
        const unsigned levels = grey.num_grays > 1 ? grey.num_grays - 1u : 1u;
        image.Mask.Width = static_cast<int>(grey.width);
        image.Mask.Height = static_cast<int>(grey.rows);
        image.Mask.Alpha.resize(static_cast<std::size_t>(grey.width) * grey.rows);
        for (unsigned y = 0; y < grey.rows; ++y) {
            const unsigned char* row = grey.buffer + static_cast<std::ptrdiff_t>(y) * grey.pitch;
            for (unsigned x = 0; x < grey.width; ++x)
                image.Mask.Alpha[y * grey.width + x] =
                    static_cast<std::uint8_t>(row[x] * 255u / levels);
        }
    }
    FT_Bitmap_Done(library, &grey);
    return image;
}

// The whole table, or nothing when the face has none (or it will not load).
std::vector<std::uint8_t> LoadTable(FT_Face face, FT_ULong tag) {
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length == 0) return {};
    std::vector<std::uint8_t> table(length);
    if (FT_Load_Sfnt_Table(face, tag, 0, table.data(), &length) != 0) return {};
    return table;
}

bool HasTable(FT_Face face, FT_ULong tag) {
    FT_ULong length = 0;
    return FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) == 0;
}

std::optional<ShapingTables> ReadShapingTables(FT_Face face, LanguageSystems languages) {
    // Besides GSUB and GPOS, the shaper applies these tables where a face has them.
    constexpr FT_ULong Unread[] = {TTAG_morx, TTAG_mort, FT_MAKE_TAG('k', 'e', 'r', 'x'), TTAG_trak,
                                   TTAG_fvar};
    if (!FT_IS_SFNT(face)) return std::nullopt; // kerned through FreeType, if at all
    for (const FT_ULong tag : Unread)
        if (HasTable(face, tag)) return std::nullopt;
    auto tables = ShapingTables::Read(LoadTable(face, TTAG_GSUB), LoadTable(face, TTAG_GPOS),
                                      LoadTable(face, TTAG_GDEF), languages);
    // A legacy kerning table counts only where GPOS kerns nothing.
    if (tables && !tables->KernsInGpos() && HasTable(face, TTAG_kern)) return std::nullopt;
    return tables;
}

} // namespace

Result<OwnedFace, FontError> OpenFaceFile(const FaceSource& source) {
    const FT_Library library = TRY(SharedFreeType());
    FT_Face face = nullptr;
    if (FT_New_Face(library, source.File.c_str(), source.Index, &face) != 0)
        return FontError{FontErrorKind::NoUsableFace, "FreeType cannot open " + source.File};
    return OwnedFace(face);
}

Result<std::unique_ptr<SizedFace>, FontError> SizedFace::Create(FaceSource source, OwnedFace face,
                                                                FT_F26Dot6 em, bool monochrome) {
    if (!FT_IS_SCALABLE(face) || FT_Set_Char_Size(face.get(), 0, em, 72, 72) != 0)
        return FontError{FontErrorKind::NoUsableFace, source.File + " cannot be scaled"};
    return std::unique_ptr<SizedFace>(
        new SizedFace(std::move(source), std::move(face), monochrome));
}

SizedFace::SizedFace(FaceSource source, OwnedFace face, bool monochrome)
    : FSource(std::move(source)), FOwnedFace(std::move(face)), FFace(FOwnedFace.get()),
      FLoadFlags(monochrome ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT),
      FRenderMode(monochrome ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_LIGHT) {
    if (FSource.Transform)
        FSlant = FT_Matrix{ToFixed(FSource.Transform->xx), ToFixed(FSource.Transform->xy),
                           ToFixed(FSource.Transform->yx), ToFixed(FSource.Transform->yy)};
    if (FSource.Embolden)
        FAdvanceExtra = std::max(1, static_cast<int>((EmboldenStrength(FFace) + 32) >> 6));
}

SizedFace::~SizedFace() {
    if (FShaper) hb_font_destroy(FShaper);
}

hb_font_t* SizedFace::Shaper() {
    if (!FShaper) {
        // HarfBuzz takes its scale from the face's size, set before, and its advances come
        // from FreeType with the same hinting as the glyph images.
        FShaper = hb_ft_font_create_referenced(FFace);
        hb_ft_font_set_load_flags(FShaper, FLoadFlags);
    }
    return FShaper;
}

const ShapingTables* SizedFace::Tables(LanguageSystems languages) {
    auto read = std::ranges::find(FTables, languages, &decltype(FTables)::value_type::first);
    if (read == FTables.end()) {
        FTables.emplace_back(languages, ReadShapingTables(FFace, languages));
        read = std::prev(FTables.end());
    }
    return read->second ? &*read->second : nullptr;
}

FT_Pos SizedFace::Advance(unsigned index) {
    if (auto found = FAdvances.find(index); found != FAdvances.end()) return found->second;
    FT_Fixed advance = 0; // 16.16 pixels; a glyph that will not load advances by nothing
    (void)FT_Get_Advance(FFace, index, FLoadFlags, &advance);
    // Rounded to 26.6 as HarfBuzz's FreeType functions do.
    const FT_Pos rounded = (std::abs(advance) + (1 << 9)) >> 10;
    return FAdvances.emplace(index, rounded).first->second;
}

const GlyphImage& SizedFace::Glyph(unsigned index) {
    if (auto found = FGlyphs.find(index); found != FGlyphs.end()) return found->second;
    GlyphImage image;
    // Slanted only while rasterising: HarfBuzz would widen advances by a transform set on the
    // face, and a synthetic italic keeps the upright advances.
    if (FSlant) FT_Set_Transform(FFace, &*FSlant, nullptr);
    if (FT_Load_Glyph(FFace, index, FLoadFlags) == 0) {
        if (FSource.Embolden) FT_GlyphSlot_Embolden(FFace->glyph);
        if (FT_Render_Glyph(FFace->glyph, FRenderMode) == 0)
            image = CopyCoverage(FFace->glyph->library, FFace->glyph);
    }
    if (FSlant) FT_Set_Transform(FFace, nullptr, nullptr);
    // A glyph that will not load draws as nothing, and is not tried again.
    return FGlyphs.emplace(index, std::move(image)).first->second;
}

} // namespace Platform
