#pragma once

#include "toolkit/raster/Bitmap.h"

#include <string>

// Writes an opaque bitmap as an 8-bit RGB PNG; false (with a message on stderr) on failure.
bool WritePng(const Raster::Bitmap& bitmap, const std::string& path);
