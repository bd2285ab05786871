#pragma once
// One line of text shaped into glyphs at whole-pixel pen positions, as GDI places them: every
// advance (kerning included) is rounded to pixels, so measuring and drawing agree exactly.

#include "toolkit/platform/linux/FaceChain.h"
#include "toolkit/platform/linux/PlacedGlyph.h"

#include <string_view>

namespace Platform {

// Runs of code points that the primary face lacks are shaped with a face that has them. Call
// with LockFonts() held. The line runs left to right: a right-to-left script's run is shaped
// right to left in its place, but runs are not reordered as the bidi algorithm would. Each
// glyph is handed to `place` as it is placed, none kept, and long runs are shaped a piece at a
// time, so time and memory grow with the text alone. A line that shaping would leave as it is
// (PlainLine.h) is laid out without HarfBuzz, which loads only for the first line that needs
// it; where it cannot load, that is told once (TakeUndrawableTextReport) and the line is laid
// out unshaped. `language` is a BCP 47 tag, or empty. Returns the line's width in pixels.
int LayOutLine(FaceChain& faces, std::u32string_view text, std::string_view language,
               const PlaceGlyph& place);

} // namespace Platform
