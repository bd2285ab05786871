#pragma once
// Resizes a whole picture into a whole bitmap. Along an axis that shrinks, every destination pixel
// is the area average of the source pixels it covers, so a one-pixel pen stroke fades to grey
// instead of vanishing between sampled rows; along an axis that grows it is bilinear.

#include "toolkit/raster/Bitmap.h"
#include "toolkit/raster/YCbCrPicture.h"

#include <vector>

namespace Raster {

// Fills all of `destination`, already of the target size, from all of `source`; x and y scale
// independently. The pixels are premultiplied, so averaging them weighs colour by its alpha.
// An empty source or destination leaves the destination as it is.
void ScaleBitmap(const Bitmap& source, Bitmap& destination);

// The part `part` of `source` scaled to `size`, written into `destination` with the part's
// top-left corner at `at`; the pixels are exactly those ScaleBitmap gives there. So a repaint
// scales only what it shows, straight into the surface. `part` must lie inside `size` and the
// part placed at `at` inside `destination`.
void ScaleBitmapPart(const Bitmap& source, TSize size, const TRect& part, Bitmap& destination,
                     TPoint at);

// The same for a picture kept as planes: each plane is filtered as ScaleBitmap filters a channel,
// and the samples are turned into opaque colours (JFIF's conversion) as they are written.
void ScalePicturePart(const YCbCrPicture& source, TSize size, const TRect& part,
                      Bitmap& destination, TPoint at);

// For each row y of `source` scaled to `height` rows, how many rows of luma from the top
// ScalePicturePart reads (with the chroma rows beside them) to draw the rows up to y: what a
// drawing needs decoded.
std::vector<int> PictureRowsRead(const YCbCrPicture& source, int height);

} // namespace Raster
