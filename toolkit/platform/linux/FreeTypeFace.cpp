// The text rasteriser on Linux: fontconfig matches the face, HarfBuzz shapes the line and
// FreeType rasterises its glyphs, which are blended as coverage onto our pixels.

#include "toolkit/platform/Platform.h"
#include "toolkit/platform/linux/CharsetLanguage.h"
#include "toolkit/platform/linux/FaceChain.h"
#include "toolkit/platform/linux/LineLayout.h"
#include "toolkit/raster/CoverageBlend.h"

#include <memory>
#include <string_view>
#include <utility>

namespace Platform {

namespace {

// The length is passed along because a string view need not end in a null byte.
hb_language_t LanguageOf(const Text::FontRequest& request) {
    const std::string_view language = Text::LanguageForCharset(request.Charset);
    return language.empty()
               ? HB_LANGUAGE_INVALID
               : hb_language_from_string(language.data(), static_cast<int>(language.size()));
}

// Measure and Draw each lay the line out anew through the same LayOutLine call, so the width
// measured is also the width of the underline and strike-out. Both are const yet can change the
// face chain, so LockFonts() must be held around them.
class FreeTypeFace final : public FontFace {
public:
    FreeTypeFace(const Text::FontRequest& request, std::unique_ptr<Text::FaceChain> faces)
        : FFaces(std::move(faces)), FLanguage(LanguageOf(request)), FUnderline(request.Underline),
          FStrikeOut(request.StrikeOut) {}

    int Ascent() const override { return FFaces->Line().Ascent; }
    int Descent() const override { return FFaces->Line().Descent; }
    std::string_view Family() const override { return FFaces->Primary().Source().Family; }
    std::string_view File() const override { return FFaces->Primary().Source().File; }

    int Measure(std::u32string_view text) const override {
        return Text::LayOutLine(*FFaces, text, FLanguage).Width;
    }

    void Draw(Raster::Bitmap& target, const TRect& clip, TPoint origin, std::u32string_view text,
              std::uint32_t rgb) const override {
        const Text::LineLayout line = Text::LayOutLine(*FFaces, text, FLanguage);
        // `origin` is the top left of the line. With origin.Y 10 and an ascent of 12 the baseline
        // is at 22; a glyph with Top 9 and placed.Y 0 then starts at row 13, since both of those
        // count upwards.
        const int baseline = origin.Y + Ascent();
        for (const Text::PlacedGlyph& placed : line.Glyphs) {
            const Text::GlyphImage& glyph = placed.Face->Glyph(placed.Index);
            Raster::BlendCoverage(
                target, clip, {origin.X + placed.X + glyph.Left, baseline - placed.Y - glyph.Top},
                glyph.Mask, rgb);
        }
        // Measured from the primary face, so underline and strike-out keep one height and
        // thickness even where fallback faces supply glyphs. The tops are offsets added to the
        // baseline, so a negative one lies above it.
        const Text::LineMetrics& metrics = FFaces->Line();
        if (FUnderline)
            Raster::FillOpaque(target, clip,
                               TRect::FromBounds(origin.X, baseline + metrics.UnderlineTop,
                                                 line.Width, metrics.UnderlineThickness),
                               rgb);
        if (FStrikeOut)
            Raster::FillOpaque(target, clip,
                               TRect::FromBounds(origin.X, baseline + metrics.StrikeOutTop,
                                                 line.Width, metrics.StrikeOutThickness),
                               rgb);
    }

private:
    // Glyph caches and fallback faces fill in as text comes, under LockFonts().
    std::unique_ptr<Text::FaceChain> FFaces;
    hb_language_t FLanguage;
    bool FUnderline;
    bool FStrikeOut;
};

} // namespace

// The chain has to be opened before the face is built: opening it starts the font libraries,
// HarfBuzz among them, and the constructor calls HarfBuzz through LanguageOf.
Result<std::unique_ptr<FontFace>, Text::FontError> OpenFontFace(const Text::FontRequest& request) {
    std::unique_ptr<Text::FaceChain> faces = TRY(Text::FaceChain::Open(request));
    return std::unique_ptr<FontFace>(std::make_unique<FreeTypeFace>(request, std::move(faces)));
}

} // namespace Platform
