#include "toolkit/platform/linux/LineMetrics.h"

#include "toolkit/platform/FontRequest.h"

#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// Font units.
struct DesignMetrics {
    double Ascent = 0;
    double Descent = 0;
    double StrikeOutPosition = 0;
    double StrikeOutSize = 0;
};

DesignMetrics ReadDesignMetrics(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // An OS/2 table with both values zero would give an empty cell, so it is treated like a
    // missing one.
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0)
        return {static_cast<double>(os2->usWinAscent), static_cast<double>(os2->usWinDescent),
                static_cast<double>(os2->yStrikeoutPosition),
                static_cast<double>(os2->yStrikeoutSize)};
    // The strikeout where OS/2 tables usually put it: a quarter of the em up, underline thick.
    return {static_cast<double>(face->ascender), -static_cast<double>(face->descender),
            face->units_per_EM * 0.26, static_cast<double>(face->underline_thickness)};
}

int Round(double pixels) {
    return static_cast<int>(std::lround(pixels));
}

} // namespace

LineMetrics MeasureLine(FT_Face face, int height) {
    if (height == 0) height = -DefaultEmPixels;
    const DesignMetrics design = ReadDesignMetrics(face);
    // The fallback em here and the minimum cell of 1 below keep the later divisions away from
    // zero.
    const double unitsPerEm = face->units_per_EM ? face->units_per_EM : 2048;
    const double cell = std::max(1.0, design.Ascent + design.Descent);

    LineMetrics line;
    double emPixels = 0;
    if (height < 0) {
        emPixels = -height;
        line.Ascent = Round(design.Ascent * emPixels / unitsPerEm);
        line.Descent = Round(design.Descent * emPixels / unitsPerEm);
    } else {
        // The cell is exactly the height asked for; rounding goes to the descent.
        emPixels = height * unitsPerEm / cell;
        // With ascent 1800, descent 400 and height 22, the ascent is 18 and the descent takes the
        // remaining 4.
        line.Ascent = Round(height * design.Ascent / cell);
        line.Descent = height - line.Ascent;
    }
    line.Em = std::max<FT_F26Dot6>(1, std::lround(emPixels * 64));

    const double scale = emPixels / unitsPerEm;
    line.UnderlineThickness = std::max(1, Round(face->underline_thickness * scale));
    // FreeType gives the underline's centre; Windows draws it within the descent.
    line.UnderlineTop =
        std::clamp(Round(-face->underline_position * scale) - line.UnderlineThickness / 2, 0,
                   std::max(0, line.Descent - line.UnderlineThickness));
    line.StrikeOutThickness = std::max(1, Round(design.StrikeOutSize * scale));
    // Negated because the font measures up from the baseline and StrikeOutTop down from it: 5
    // pixels up becomes -5.
    line.StrikeOutTop = -Round(design.StrikeOutPosition * scale);
    return line;
}

} // namespace Platform
