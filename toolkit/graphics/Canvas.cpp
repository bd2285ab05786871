#include "toolkit/graphics/Canvas.h"

#include "toolkit/raster/CoverageBlend.h"
#include "toolkit/text/Font.h"

#include <algorithm>
#include <cstring>

namespace Graphics {

void Canvas::FillRect(const TRect& rect, std::uint32_t rgb) {
    Raster::FillOpaque(FTarget, FClip, rect, rgb);
}

void Canvas::TextOut(const Text::Font& font, TPoint origin, std::u32string_view text,
                     std::uint32_t rgb) {
    if (FClip.IsEmpty() || text.empty()) return;
    font.Draw(FTarget, FClip, origin, text, rgb);
}

void Canvas::Draw(const TRect& rect, const Raster::Bitmap& source) {
    const TRect area = rect.Intersect(FClip);
    if (area.IsEmpty() || source.Width() != rect.Width() || source.Height() != rect.Height())
        return;
    const int columns = area.Width();
    for (int y = area.Top; y < area.Bottom; ++y)
        std::memcpy(FTarget.Row(y) + area.Left, source.Row(y - rect.Top) + (area.Left - rect.Left),
                    static_cast<std::size_t>(columns) * sizeof(std::uint32_t));
}

} // namespace Graphics
