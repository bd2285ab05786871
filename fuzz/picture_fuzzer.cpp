// A picture payload as a picture control reads it from a description, then drawn stretched as
// the board draws it: any bytes give a picture or an empty one, never a crash or a leak.

#include "toolkit/graphics/JpegImage.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TGraphicClasses classes = [] {
        TGraphicClasses list;
        list.Add(JpegClassA);
        return list;
    }();
    static Graphics::JobPool jobs;
    TPicture picture(&classes, &jobs);
    if (!picture.SetData(std::span<const std::uint8_t>(data, size)) || !picture.Graphic()) return 0;
    Raster::Bitmap surface(64, 48);
    Graphics::Canvas canvas(surface, surface.Bounds());
    picture.Graphic()->Draw(canvas, {3, 2, 60, 45});
    picture.Graphic()->Draw(canvas, {0, 0, 64, 48});
    return 0;
}
