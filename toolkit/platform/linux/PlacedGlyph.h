#pragma once
// A glyph of a laid-out line, where the line's layout hands it over to be measured or drawn.

#include "toolkit/platform/linux/SizedFace.h"

#include <functional>

namespace Platform {

struct PlacedGlyph {
    SizedFace* Face = nullptr;
    unsigned Index = 0;
    int X = 0; // pen position from the start of the line, pixels
    int Y = 0; // shift above the baseline, pixels
};

using PlaceGlyph = std::function<void(const PlacedGlyph&)>;

} // namespace Platform
