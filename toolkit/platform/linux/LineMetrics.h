#pragma once
// The line box as Windows' font mapper measures it: the OS/2 table's usWinAscent and
// usWinDescent (hhea's ascender and descender where a font has no OS/2 table), scaled so that
// the em or the whole cell gets the height asked for.

#include <ft2build.h>
#include FT_FREETYPE_H

namespace Platform {

struct LineMetrics {
    FT_F26Dot6 Em = 0; // em size in 1/64 pixel
    int Ascent = 0;    // pixels above the baseline
    int Descent = 0;   // pixels below it
    // Decorations, in pixels; a position is the top edge's offset below the baseline.
    int UnderlineTop = 0;
    int UnderlineThickness = 1;
    int StrikeOutTop = 0;
    int StrikeOutThickness = 1;
};

// `height` as in FontRequest::Height; zero means -DefaultEmPixels.
LineMetrics MeasureLine(FT_Face face, int height);

} // namespace Platform
