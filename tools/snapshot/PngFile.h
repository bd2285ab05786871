#pragma once

#include "toolkit/raster/Bitmap.h"

#include <string>

// An opaque bitmap as the bytes of an 8-bit RGB PNG file.
std::string EncodePng(const Raster::Bitmap& bitmap);
