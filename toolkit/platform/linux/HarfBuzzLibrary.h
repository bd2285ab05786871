#pragma once
// HarfBuzz is loaded with the font system (SharedFreeType), not when the program starts: with
// the libraries it needs (GLib, Graphite, PCRE2), it is as much for the loader as all the rest
// together, and a program mapping its window need not wait for it. Until LoadHarfBuzz has
// succeeded, no hb_* function may be called.

#include <string>

namespace Platform {

// Loads HarfBuzz once. Empty when it is there; else one line naming what is missing.
const std::string& LoadHarfBuzz();

} // namespace Platform
