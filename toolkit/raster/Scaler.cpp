#include "toolkit/raster/Scaler.h"

#include "toolkit/raster/ScaleFilter.h"
#include "toolkit/raster/ScaleKernels.h"
#include "toolkit/raster/YCbCrKernels.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

// The scaler's pipelines: which passes run in which order over which rows and columns, for a
// bitmap and for a picture kept as planes. ScaleFilter designs the filters; the loops over
// pixels are ScaleKernels' and YCbCrKernels'.

namespace Raster {
namespace {

using namespace Scaler;

const std::uint8_t* BytesOf(const std::uint32_t* row) {
    return reinterpret_cast<const std::uint8_t*>(row);
}

// One plane filtered down to a destination row, as 8.8 fixed-point samples of the plane's own
// columns [first, end); the others are zero.
class PlaneRows {
public:
    PlaneRows(const Plane& plane, AxisFilter down, int first, int end)
        : FPlane(plane), FDown(std::move(down)), FFirst(first), FEnd(end),
          FRow(static_cast<std::size_t>(plane.Width) + 1, 0), FWindow(FDown.Taps) {
        if (FDown.Taps <= MostTapsInPairs) {
            FPairs = WeightsInPairs(FDown);
            FInPairs = DownInPairsKernelFor(FDown.Taps);
        }
    }

    const std::uint16_t* Row(const DownKernels& kernels, int y) {
        for (int k = 0; k < FDown.Taps; ++k)
            FWindow[k] = FPlane.Row(FDown.First[y] + k) + FFirst;
        FilterDown(kernels, FWindow.data(),
                   &FDown.Weights[static_cast<std::size_t>(y) * FDown.Taps], FDown.Taps,
                   FEnd - FFirst, FRow.data() + FFirst);
        return FRow.data();
    }

    // The same as bytes, at the same columns of `out`: in pairs of taps where the filter is short.
    void RowBytes(const DownKernels& kernels, int y, std::uint8_t* out) {
        for (int k = 0; k < FDown.Taps; ++k)
            FWindow[k] = FPlane.Row(FDown.First[y] + k) + FFirst;
        if (FInPairs)
            return FInPairs(FWindow.data(),
                            &FPairs[static_cast<std::size_t>(y) * ((FDown.Taps + 1) / 2 * 2)],
                            FEnd - FFirst, out + FFirst);
        FilterDownToBytes(kernels, FWindow.data(),
                          &FDown.Weights[static_cast<std::size_t>(y) * FDown.Taps], FDown.Taps,
                          FEnd - FFirst, FRow.data() + FFirst, out + FFirst);
    }

private:
    const Plane& FPlane;
    AxisFilter FDown;
    int FFirst;
    int FEnd;
    std::vector<std::uint16_t> FRow;
    std::vector<const std::uint8_t*> FWindow;
    std::vector<std::int8_t> FPairs;
    DownInPairsKernel FInPairs = nullptr;
};
// Each plane down at its own resolution into a row of bytes; then the groups that cover the part,
// sixteen pixels a step, across from all three rows and turned into colours.
void ScalePlanesAcross(const YCbCrPicture& source, TSize size, const TRect& part,
                       const PlaneAcrossTable& lumaAcross, const PlaneAcrossTable& chromaAcross,
                       Bitmap& destination, TPoint at) {
    const int firstGroup = part.Left / GroupSize;
    const int endGroup = (part.Right + GroupSize - 1) / GroupSize;
    const auto [lumaFirst, lumaEnd] = lumaAcross.Columns(firstGroup, endGroup);
    const auto [chromaFirst, chromaEnd] = chromaAcross.Columns(firstGroup, endGroup);
    const DownKernels& kernels = DownKernelsForThisProcessor();
    AxisFilter lumaDown = FilterFor(source.Height(), size.Height);
    const AxisFilter chromaDown = ChromaFilter(source.Cb.Height, lumaDown);
    PlaneRows luma(source.Y, std::move(lumaDown), lumaFirst, lumaEnd);
    PlaneRows blue(source.Cb, chromaDown, chromaFirst, chromaEnd);
    PlaneRows red(source.Cr, chromaDown, chromaFirst, chromaEnd);
    const PlanesAcrossKernel across = PlanesAcrossKernelForThisProcessor();

    // The rows have room for the last group's 16-byte load past the last column.
    std::vector<std::uint8_t> lumaBytes(static_cast<std::size_t>(source.Width()) + 16);
    std::vector<std::uint8_t> blueBytes(static_cast<std::size_t>(source.Cb.Width) + 16);
    std::vector<std::uint8_t> redBytes(blueBytes.size());
    const AcrossRow lumaRow{lumaBytes.data(), lumaAcross};
    const AcrossRow blueRow{blueBytes.data(), chromaAcross};
    const AcrossRow redRow{redBytes.data(), chromaAcross};
    // Whole groups go straight into the row; a group the part cuts goes through `cut`.
    std::uint8_t cut[GroupSize * Channels];
    for (int row = part.Top; row < part.Bottom; ++row) {
        luma.RowBytes(kernels, row, lumaBytes.data());
        blue.RowBytes(kernels, row, blueBytes.data());
        red.RowBytes(kernels, row, redBytes.data());
        auto* out = reinterpret_cast<std::uint8_t*>(destination.Row(at.Y + row - part.Top) + at.X);
        auto cutGroup = [&](int g) {
            across(lumaRow, blueRow, redRow, g, g + 1, cut);
            const int from = std::max(part.Left, g * GroupSize);
            const int to = std::min(part.Right, (g + 1) * GroupSize);
            std::memcpy(out + Channels * (from - part.Left),
                        cut + Channels * (from - g * GroupSize),
                        static_cast<std::size_t>(to - from) * Channels);
        };
        int g = firstGroup;
        if (part.Left % GroupSize) cutGroup(g++);
        const int wholeEnd = part.Right / GroupSize;
        if (g < wholeEnd) {
            across(lumaRow, blueRow, redRow, g, wholeEnd,
                   out + Channels * (g * GroupSize - part.Left));
            g = wholeEnd;
        }
        if (g < endGroup) cutGroup(g);
    }
}

} // namespace

// Down first, each plane at its own resolution; then the three turned into a row of colour
// channels at the luma's columns, chroma doubled on the way, which the pass across of a bitmap
// takes.
void ScalePicturePart(const YCbCrPicture& source, TSize size, const TRect& part,
                      Bitmap& destination, TPoint at) {
    const Plane& y = source.Y;
    const Plane& cb = source.Cb;
    if (y.Width <= 0 || y.Height <= 0 || cb.Width <= 0 || part.IsEmpty() || destination.IsEmpty())
        return;
    const AxisFilter acrossFilter = FilterFor(y.Width, size.Width);
    if (acrossFilter.Taps == 2) {
        auto lumaAcross = PlaneAcrossTableFor(acrossFilter);
        // Chroma straight from its own sample centres: two taps, where doubling it first would
        // take three, for the same closeness to a Lanczos-3 resize.
        auto chromaAcross = PlaneAcrossTableFor(FilterFor(cb.Width, size.Width));
        if (lumaAcross && chromaAcross)
            return ScalePlanesAcross(source, size, part, *lumaAcross, *chromaAcross, destination,
                                     at);
    }
    const DownKernels& kernels = DownKernelsForThisProcessor();

    const int firstColumn = acrossFilter.First[part.Left];
    const int endColumn = std::min(y.Width, acrossFilter.First[part.Right - 1] + acrossFilter.Taps);
    const int firstChroma = std::max(0, firstColumn / 2 - 1);
    const int endChroma = std::min(cb.Width, (endColumn - 1) / 2 + 2);
    AxisFilter lumaDown = FilterFor(y.Height, size.Height);
    const AxisFilter chromaDown = ChromaFilter(cb.Height, lumaDown);
    PlaneRows luma(y, std::move(lumaDown), firstColumn, endColumn);
    PlaneRows blue(cb, chromaDown, firstChroma, endChroma);
    PlaneRows red(source.Cr, chromaDown, firstChroma, endChroma);
    auto rowOut = [&](int row) {
        return reinterpret_cast<std::uint8_t*>(destination.Row(at.Y + row - part.Top) + at.X);
    };
    if (acrossFilter.Taps == 2) {
        const BlendTable table = BlendTableFor(acrossFilter);
        const ConvertKernel<std::uint8_t> convert = ConvertKernelForThisProcessor<std::uint8_t>();
        const BlendKernel blend = BlendKernelForThisProcessor();
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(y.Width) * Channels);
        for (int row = part.Top; row < part.Bottom; ++row) {
            convert(luma.Row(kernels, row), blue.Row(kernels, row), red.Row(kernels, row), cb.Width,
                    firstColumn, endColumn, pixels.data());
            blend(pixels.data(), table.Offsets.data() + part.Left,
                  table.Weights.data() + static_cast<std::size_t>(part.Left) * 8, part.Width(),
                  rowOut(row));
        }
        return;
    }
    const AcrossTable across = AcrossTableFor(acrossFilter);
    const AcrossKernel blendAcross = AcrossKernelFor(across.Pairs);
    const ConvertKernel<std::uint16_t> convert = ConvertKernelForThisProcessor<std::uint16_t>();
    std::vector<std::uint16_t> channels((static_cast<std::size_t>(y.Width) + 1) * Channels, 0);
    for (int row = part.Top; row < part.Bottom; ++row) {
        convert(luma.Row(kernels, row), blue.Row(kernels, row), red.Row(kernels, row), cb.Width,
                firstColumn, endColumn, channels.data());
        blendAcross(channels.data(), across.Offsets.data() + part.Left,
                    across.Weights.data() + static_cast<std::size_t>(part.Left) * 8 * across.Pairs,
                    across.Pairs, part.Width(), rowOut(row));
    }
}

std::vector<int> PictureRowsRead(const YCbCrPicture& source, int height) {
    const AxisFilter luma = FilterFor(source.Height(), height);
    const AxisFilter chroma = ChromaFilter(source.Cb.Height, luma);
    std::vector<int> rows(static_cast<std::size_t>(std::max(height, 0)));
    int read = 0;
    for (int y = 0; y < height; ++y) {
        read = std::max({read, luma.First[y] + luma.Taps, 2 * (chroma.First[y] + chroma.Taps)});
        rows[y] = std::min(read, source.Height());
    }
    return rows;
}

void ScaleBitmap(const Bitmap& source, Bitmap& destination) {
    ScaleBitmapPart(source, destination.Size(), destination.Bounds(), destination, {0, 0});
}

void ScaleBitmapPart(const Bitmap& source, TSize size, const TRect& part, Bitmap& destination,
                     TPoint at) {
    if (source.IsEmpty() || part.IsEmpty() || destination.IsEmpty()) return;
    if (source.Size() == size) {
        const auto rowBytes = static_cast<std::size_t>(part.Width()) * sizeof(std::uint32_t);
        for (int y = part.Top; y < part.Bottom; ++y)
            std::memcpy(destination.Row(at.Y + y - part.Top) + at.X, source.Row(y) + part.Left,
                        rowBytes);
        return;
    }
    const AxisFilter acrossFilter = FilterFor(source.Width(), size.Width);
    const AcrossTable across = AcrossTableFor(acrossFilter);
    const AxisFilter down = FilterFor(source.Height(), size.Height);
    const DownKernels& downKernels = DownKernelsForThisProcessor();
    const AcrossKernel blendAcross = AcrossKernelFor(across.Pairs);

    // Down first, one destination row at a time: the pass down streams the source columns the
    // part reads, and the pass across, which has to pick its pixels, then runs on destination
    // pixels only. The row keeps the source's own indexing, with a zero pixel of slack for the
    // padding tap of an odd tap count; what lies outside the columns read is weighed by zero.
    const int firstColumn = acrossFilter.First[part.Left];
    const int endColumn =
        std::min(source.Width(), acrossFilter.First[part.Right - 1] + acrossFilter.Taps);
    const int offset = firstColumn * Channels;
    const int length = (endColumn - firstColumn) * Channels;
    std::vector<std::uint16_t> row(source.Width() * Channels + Channels, 0);
    std::vector<const std::uint8_t*> window(down.Taps);
    for (int y = part.Top; y < part.Bottom; ++y) {
        for (int k = 0; k < down.Taps; ++k)
            window[k] = BytesOf(source.Row(down.First[y] + k)) + offset;
        FilterDown(downKernels, window.data(),
                   &down.Weights[static_cast<std::size_t>(y) * down.Taps], down.Taps, length,
                   row.data() + offset);
        blendAcross(row.data(), across.Offsets.data() + part.Left,
                    across.Weights.data() + static_cast<std::size_t>(part.Left) * 8 * across.Pairs,
                    across.Pairs, part.Width(),
                    reinterpret_cast<std::uint8_t*>(destination.Row(at.Y + y - part.Top) + at.X));
    }
}

} // namespace Raster
