#pragma once
// Text that HarfBuzz would leave as it is, laid out without it: the face's cmap glyphs, each
// advanced by its own advance as HarfBuzz's FreeType functions round it. The common lines need
// no shaping, and a program whose lines are all such never loads HarfBuzz.

#include "toolkit/platform/linux/PlacedGlyph.h"

#include <string_view>

namespace Platform {

// True only when HarfBuzz, shaping `text` in `face` left to right with its default features,
// in whatever runs of script it cut the text into and in `language` (a BCP 47 tag, or empty),
// would give exactly the cmap's glyphs at their advances: every character one that its default
// shaper passes through untouched (so that no Unicode data is needed either), every one in the
// face, and no rule of the face's tables touching them. Call with LockFonts() held.
bool ShapesAsIs(SizedFace& face, std::u32string_view text, std::string_view language);

// Places `text` in `face` as its cmap glyphs, from pen position `width` on, which it moves by
// each advance (with what synthetic bold adds); a character the face lacks is its glyph 0.
void PlaceAsIs(SizedFace& face, std::u32string_view text, int& width, const PlaceGlyph& place);

} // namespace Platform
