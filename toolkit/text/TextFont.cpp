#include "toolkit/text/TextFont.h"

#include <cstdlib>
#include <utility>

namespace Text {

Font::Font(Platform::FontRequest request, std::unique_ptr<Platform::FontFace> face)
    : FRequest(std::move(request)), FFace(std::move(face)) {
    if (FFace) {
        FAscent = FFace->Ascent();
        FDescent = FFace->Descent();
    } else {
        FAscent = FRequest.Height == 0 ? Platform::DefaultEmPixels : std::abs(FRequest.Height);
    }
}

Font::~Font() = default;

std::string_view Font::MatchedFamily() const {
    return FFace ? FFace->Family() : std::string_view();
}
std::string_view Font::MatchedFile() const {
    return FFace ? FFace->File() : std::string_view();
}

Platform::TextExtent Font::Measure(std::u32string_view text) const {
    if (!FFace || text.empty()) return {0, Ascent() + Descent()};
    const auto lock = Platform::LockFonts();
    return {FFace->Measure(text), Ascent() + Descent()};
}

void Font::Draw(Raster::Bitmap& target, const TRect& clip, TPoint origin, std::u32string_view text,
                std::uint32_t rgb) const {
    if (!FFace || text.empty()) return;
    const auto lock = Platform::LockFonts();
    FFace->Draw(target, clip, origin, text, rgb);
}

} // namespace Text
