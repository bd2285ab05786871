#include "toolkit/graphics/Canvas.h"

#include "toolkit/raster/CoverageBlend.h"
#include "toolkit/raster/Scaler.h"
#include "toolkit/text/TextFont.h"

#include <algorithm>
#include <cstring>

namespace Graphics {

void Canvas::FillRect(const TRect& rect, std::uint32_t rgb) {
    Raster::FillOpaque(FTarget, FClip, rect, rgb);
}

void Canvas::DrawFocusRect(const TRect& rect, int width) {
    const TRect inner = {rect.Left + width, rect.Top + width, rect.Right - width,
                         rect.Bottom - width};
    const TRect band = rect.Intersect(FClip);
    for (int y = band.Top; y < band.Bottom; ++y) {
        std::uint32_t* row = FTarget.Row(y);
        const bool across = y < inner.Top || y >= inner.Bottom;
        for (int x = band.Left; x < band.Right; ++x) {
            if (!across && x >= inner.Left && x < inner.Right) x = inner.Right;
            if (x >= band.Right) break;
            // A window's pixels are opaque: the colour is inverted, the alpha stays.
            if ((x - rect.Left + y - rect.Top) % 2 == 0) row[x] ^= 0x00FFFFFFu;
        }
    }
}

void Canvas::TextOut(const Text::Font& font, TPoint origin, std::u32string_view text,
                     std::uint32_t rgb) {
    if (FClip.IsEmpty() || text.empty()) return;
    font.Draw(FTarget, FClip, origin, text, rgb);
}

namespace {

// The part of `rect` that shows in `area`, in the rectangle's own coordinates.
TRect VisiblePart(const TRect& rect, const TRect& area) {
    // With rect starting at (10, 20) and area at (15, 20), the part starts at (5, 0).
    return TRect::FromBounds(area.Left - rect.Left, area.Top - rect.Top, area.Width(),
                             area.Height());
}

} // namespace

void Canvas::StretchDraw(const TRect& rect, const Raster::Bitmap& source) {
    const TRect area = rect.Intersect(FClip);
    if (area.IsEmpty()) return;
    // The scaler gets the full size of rect along with the visible part, so clipping does not
    // change the scale.
    Raster::ScaleBitmapPart(source, {rect.Width(), rect.Height()}, VisiblePart(rect, area), FTarget,
                            {area.Left, area.Top});
}

void Canvas::StretchDraw(const TRect& rect, const Raster::YCbCrPicture& source) {
    const TRect area = rect.Intersect(FClip);
    if (area.IsEmpty()) return;
    Raster::ScalePicturePart(source, {rect.Width(), rect.Height()}, VisiblePart(rect, area),
                             FTarget, {area.Left, area.Top});
}

void Canvas::Draw(const TRect& rect, const Raster::Bitmap& source) {
    const TRect area = rect.Intersect(FClip);
    // A source of another size draws nothing; it is not scaled or cropped.
    if (area.IsEmpty() || source.Width() != rect.Width() || source.Height() != rect.Height())
        return;
    const int columns = area.Width();
    // The clip lies within the target, which keeps the writes in bounds. If rect.Left is -5 and
    // area.Left is 0, copying starts at source column 5. Pixels are replaced, not blended, and the
    // two rows must not overlap in memory.
    for (int y = area.Top; y < area.Bottom; ++y)
        std::memcpy(FTarget.Row(y) + area.Left, source.Row(y - rect.Top) + (area.Left - rect.Left),
                    static_cast<std::size_t>(columns) * sizeof(std::uint32_t));
}

} // namespace Graphics
