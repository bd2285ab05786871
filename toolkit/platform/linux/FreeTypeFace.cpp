// The text rasteriser on Linux: fontconfig matches the face, HarfBuzz shapes the line where
// shaping changes anything and FreeType rasterises its glyphs, which are blended as coverage
// onto our pixels.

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

class FreeTypeFace final : public FontFace {
public:
    FreeTypeFace(const FontRequest& request, std::unique_ptr<FaceChain> faces)
        : FFaces(std::move(faces)), FLanguage(LanguageForCharset(request.Charset)),
          FUnderline(request.Underline), FStrikeOut(request.StrikeOut) {}

    int Ascent() const override { return FFaces->Line().Ascent; }
    int Descent() const override { return FFaces->Line().Descent; }
    std::string_view Family() const override { return FFaces->Primary().Source().Family; }
    std::string_view File() const override { return FFaces->Primary().Source().File; }

    int Measure(std::u32string_view text) const override {
        return LayOutLine(*FFaces, text, FLanguage, [](const PlacedGlyph&) {});
    }

    void Draw(Raster::Bitmap& target, const TRect& clip, TPoint origin, std::u32string_view text,
              std::uint32_t rgb) const override {
        const int baseline = origin.Y + Ascent();
        const int width = LayOutLine(*FFaces, text, FLanguage, [&](const PlacedGlyph& placed) {
            const GlyphImage& glyph = placed.Face->Glyph(placed.Index);
            Raster::BlendCoverage(
                target, clip, {origin.X + placed.X + glyph.Left, baseline - placed.Y - glyph.Top},
                glyph.Mask, rgb);
        });
        const LineMetrics& metrics = FFaces->Line();
        if (FUnderline)
            Raster::FillOpaque(target, clip,
                               TRect::FromBounds(origin.X, baseline + metrics.UnderlineTop, width,
                                                 metrics.UnderlineThickness),
                               rgb);
        if (FStrikeOut)
            Raster::FillOpaque(target, clip,
                               TRect::FromBounds(origin.X, baseline + metrics.StrikeOutTop, width,
                                                 metrics.StrikeOutThickness),
                               rgb);
    }

private:
    // Glyph caches and fallback faces fill in as text comes, under LockFonts().
    std::unique_ptr<FaceChain> FFaces;
    std::string_view FLanguage;
    bool FUnderline;
    bool FStrikeOut;
};

} // namespace

Result<std::unique_ptr<FontFace>, FontError> OpenFontFace(const FontRequest& request) {
    std::unique_ptr<FaceChain> faces = TRY(FaceChain::Open(request));
    return std::unique_ptr<FontFace>(std::make_unique<FreeTypeFace>(request, std::move(faces)));
}

} // namespace Platform
