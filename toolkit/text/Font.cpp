#include "toolkit/text/Font.h"

#include "toolkit/text/CharsetLanguage.h"
#include "toolkit/text/FaceChain.h"
#include "toolkit/text/FontLibrary.h"
#include "toolkit/text/FontSystem.h"
#include "toolkit/text/LineLayout.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace Text {

namespace {

hb_language_t LanguageOf(const FontRequest& request) {
    const std::string_view language = LanguageForCharset(request.Charset);
    return language.empty()
               ? HB_LANGUAGE_INVALID
               : hb_language_from_string(language.data(), static_cast<int>(language.size()));
}

} // namespace

Result<std::shared_ptr<const Font>, FontError> Font::Make(const FontRequest& request) {
    std::unique_ptr<FaceChain> faces = TRY(FaceChain::Open(request));
    return std::shared_ptr<const Font>(new Font(request, std::move(faces)));
}

Font::Font(FontRequest request, std::shared_ptr<FaceChain> faces)
    : FRequest(std::move(request)), FFaces(std::move(faces)) {
    if (FFaces) {
        FAscent = FFaces->Line().Ascent;
        FDescent = FFaces->Line().Descent;
    } else {
        FAscent = FRequest.Height == 0 ? DefaultEmPixels : std::abs(FRequest.Height);
    }
}

Font::~Font() = default;

std::string_view Font::MatchedFamily() const {
    return FFaces ? std::string_view(FFaces->Primary().Source().Family) : std::string_view();
}
std::string_view Font::MatchedFile() const {
    return FFaces ? std::string_view(FFaces->Primary().Source().File) : std::string_view();
}

TextExtent Font::Measure(std::u32string_view text) const {
    if (!FFaces) return {0, Ascent() + Descent()};
    const auto lock = LockFonts();
    return {LayOutLine(*FFaces, text, LanguageOf(FRequest)).Width, Ascent() + Descent()};
}

void Font::Draw(Raster::Bitmap& target, const TRect& clip, TPoint origin, std::u32string_view text,
                std::uint32_t rgb) const {
    if (!FFaces) return;
    const auto lock = LockFonts();
    const LineLayout line = LayOutLine(*FFaces, text, LanguageOf(FRequest));
    const int baseline = origin.Y + Ascent();
    for (const PlacedGlyph& placed : line.Glyphs) {
        const GlyphImage& glyph = placed.Face->Glyph(placed.Index);
        Raster::BlendCoverage(target, clip,
                              {origin.X + placed.X + glyph.Left, baseline - placed.Y - glyph.Top},
                              glyph.Mask, rgb);
    }
    const LineMetrics& metrics = FFaces->Line();
    if (FRequest.Underline)
        Raster::FillOpaque(target, clip,
                           TRect::FromBounds(origin.X, baseline + metrics.UnderlineTop, line.Width,
                                             metrics.UnderlineThickness),
                           rgb);
    if (FRequest.StrikeOut)
        Raster::FillOpaque(target, clip,
                           TRect::FromBounds(origin.X, baseline + metrics.StrikeOutTop, line.Width,
                                             metrics.StrikeOutThickness),
                           rgb);
}

} // namespace Text
