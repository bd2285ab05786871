#pragma once
// One line of text shaped into glyphs at whole-pixel pen positions, as GDI places them: every
// advance (kerning included) is rounded to pixels, so measuring and drawing agree exactly.

#include "toolkit/platform/linux/FaceChain.h"

#include <string_view>
#include <vector>

namespace Text {

struct PlacedGlyph {
    SizedFace* Face = nullptr;
    unsigned Index = 0;
    int X = 0; // pen position from the start of the line, pixels
    int Y = 0; // shift above the baseline, pixels
};

struct LineLayout {
    std::vector<PlacedGlyph> Glyphs;
    int Width = 0;
};

// Runs of code points that the primary face lacks are shaped with a face that has them. Call
// with LockFonts() held. The line runs left to right: a right-to-left script's run is shaped
// right to left in its place, but runs are not reordered as the bidi algorithm would.
LineLayout LayOutLine(FaceChain& faces, std::u32string_view text, hb_language_t language);

} // namespace Text
