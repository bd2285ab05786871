#pragma once
// Draws into a bitmap through a clip rectangle; every operation clips and returns early when
// nothing of it is visible.

#include "toolkit/raster/Bitmap.h"
#include "toolkit/raster/YCbCrPicture.h"

#include <cstdint>
#include <string_view>

namespace Text {
class Font;
}

namespace Graphics {

class Canvas {
public:
    Canvas(Raster::Bitmap& target, const TRect& clip)
        : FTarget(target), FClip(clip.Intersect(target.Bounds())) {}

    const TRect& Clip() const { return FClip; }
    // The same target, clipped further to `rect`.
    Canvas Within(const TRect& rect) const { return Canvas(FTarget, FClip.Intersect(rect)); }

    // A drawing that finds, part way, that it cannot be finished says so: what it has drawn must
    // not be shown, and the painter paints the place again.
    void MarkUnfinished() { FUnfinished = true; }
    bool Unfinished() const { return FUnfinished; }
    // `rgb` is 0xRRGGBB; the rectangle becomes opaque.
    void FillRect(const TRect& rect, std::uint32_t rgb);
    // The keyboard focus cue: a band `width` pixels wide just inside `rect`, on which every other
    // pixel, the top-left one first, is inverted. Drawing it twice leaves the pixels as they were.
    void DrawFocusRect(const TRect& rect, int width);
    // One line of text whose line box starts at `origin`, glyphs blended in `rgb`.
    void TextOut(const Text::Font& font, TPoint origin, std::u32string_view text,
                 std::uint32_t rgb);
    // Copies `source`, which already has the rectangle's size, into `rect`.
    void Draw(const TRect& rect, const Raster::Bitmap& source);
    // `source` scaled to fill `rect`; only the visible part is scaled.
    void StretchDraw(const TRect& rect, const Raster::Bitmap& source);
    void StretchDraw(const TRect& rect, const Raster::YCbCrPicture& source);

private:
    Raster::Bitmap& FTarget;
    TRect FClip;
    bool FUnfinished = false;
};

} // namespace Graphics
