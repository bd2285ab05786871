#pragma once
// Resizes a whole picture into a whole bitmap. Along an axis that shrinks, every destination pixel
// is the area average of the source pixels it covers, so a one-pixel pen stroke fades to grey
// instead of vanishing between sampled rows; along an axis that grows it is bilinear.

#include "toolkit/raster/Bitmap.h"

namespace Raster {

// Fills all of `destination`, already of the target size, from all of `source`; x and y scale
// independently. The pixels are premultiplied, so averaging them weighs colour by its alpha.
// An empty source or destination leaves the destination as it is.
void ScaleBitmap(const Bitmap& source, Bitmap& destination);

} // namespace Raster
