#pragma once
// One line of text shaped into glyphs at whole-pixel pen positions, as GDI places them: every
// advance (kerning included) is rounded to pixels, so measuring and drawing agree exactly.

#include "toolkit/platform/linux/FaceChain.h"

#include <functional>
#include <string_view>

namespace Platform {

struct PlacedGlyph {
    SizedFace* Face = nullptr;
    unsigned Index = 0;
    int X = 0; // pen position from the start of the line, pixels
    int Y = 0; // shift above the baseline, pixels
};

// Runs of code points that the primary face lacks are shaped with a face that has them. Call
// with LockFonts() held. The line runs left to right: a right-to-left script's run is shaped
// right to left in its place, but runs are not reordered as the bidi algorithm would. Each
// glyph is handed to `place` as it is placed, none kept, and long runs are shaped a piece at a
// time, so time and memory grow with the text alone. Returns the line's width in pixels.
int LayOutLine(FaceChain& faces, std::u32string_view text, hb_language_t language,
               const std::function<void(const PlacedGlyph&)>& place);

} // namespace Platform
