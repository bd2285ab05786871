// Text::Font on GDI, with the fonts the system (here Wine) has.

#include "tests/text/LabelFonts.h"
#include "toolkit/text/TextFont.h"

#include <gtest/gtest.h>

namespace {

using Platform::FontRequest;
using Text::Font;

// Paper carries an opaque alpha byte because it is compared with stored pixels. Red is a text
// colour without alpha, and InkOf adds the 0xFF before comparing.
constexpr std::uint32_t Paper = 0xFF102030;
constexpr std::uint32_t Red = 0xFF0000;

FontRequest Request(int height, bool bold = false) {
    FontRequest request;
    request.Face = "Tahoma";
    request.Height = height;
    request.Bold = bold;
    return request;
}

// Pixels that differ from the paper, and how many of those are exactly the opaque colour.
struct Ink {
    int Changed = 0;
    int Solid = 0;
    // Right and bottom are exclusive. It keeps its default value when nothing was drawn, so tests
    // check Changed before they rely on it.
    TRect Bounds;
};

// Sorts the pixels by comparing them with the paper and the full colour. Red at full coverage is
// 0xFFFF0000 and counts in both totals; half covered over Paper it is about 0xFF881018 and counts
// only as changed.
Ink InkOf(const Raster::Bitmap& bitmap, std::uint32_t rgb) {
    Ink ink;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const std::uint32_t pixel = bitmap.Pixel(x, y);
            if (pixel == Paper) continue;
            ++ink.Changed;
            ink.Solid += pixel == (0xFF000000u | rgb);
            // A pixel at 5,7 contributes the rectangle 5,7,6,8, so the union ends one past the
            // last inked column and row.
            ink.Bounds = ink.Bounds.Union(TRect::FromBounds(x, y, 1, 1));
        }
    return ink;
}

Ink Drawn(const FontRequest& request, std::u32string_view text, const TRect& clip,
          TPoint origin = {}, TSize size = {240, 80}) {
    Raster::Bitmap bitmap(size.Width, size.Height, Paper);
    LabelFonts::Open(request)->Draw(bitmap, clip, origin, text, Red);
    return InkOf(bitmap, Red);
}

TEST(GdiFont, LineHeightFollowsTheLogicalFontConvention) {
    // Negative: the em without internal leading, so the cell is taller; positive: the cell.
    const auto em = LabelFonts::Open(Request(-32));
    EXPECT_GT(em->Ascent() + em->Descent(), 32);
    EXPECT_LT(em->Ascent() + em->Descent(), 48);
    const auto cell = LabelFonts::Open(Request(32));
    EXPECT_EQ(cell->Ascent() + cell->Descent(), 32);
    EXPECT_EQ(cell->Measure(U"").Height, 32);
    EXPECT_EQ(cell->Measure(U"").Width, 0);
    const auto zero = LabelFonts::Open(Request(0));
    EXPECT_EQ(zero->Ascent() + zero->Descent(),
              LabelFonts::Open(Request(-Platform::DefaultEmPixels))->Measure(U"x").Height);
}

TEST(GdiFont, MeasuresWhatItDraws) {
    const auto font = LabelFonts::Open(Request(-32, true));
    const Platform::TextExtent extent = font->Measure(U"Зробити уроки");
    EXPECT_GT(extent.Width, font->Measure(U"Зробити").Width);
    EXPECT_GT(extent.Width,
              LabelFonts::Open(Request(-32))->Measure(U"Зробити уроки").Width); // bold
    const Ink ink = Drawn(Request(-32, true), U"Зробити уроки", {0, 0, 400, 80}, {4, 2}, {400, 80});
    ASSERT_GT(ink.Changed, 0);
    EXPECT_GE(ink.Bounds.Left, 4);
    EXPECT_LE(ink.Bounds.Right, 4 + extent.Width + 2);
    EXPECT_GE(ink.Bounds.Top, 2);
    EXPECT_LE(ink.Bounds.Bottom, 2 + extent.Height);
}

TEST(GdiFont, AnEqualRequestGivesTheSameFont) {
    EXPECT_EQ(LabelFonts::Open(Request(-21)).get(), LabelFonts::Open(Request(-21)).get());
    EXPECT_NE(LabelFonts::Open(Request(-21)).get(), LabelFonts::Open(Request(-21, true)).get());
}

TEST(GdiFont, AVerticalVariantNameDrawsHorizontally) {
    FontRequest vertical = Request(-21);
    vertical.Face = "@Tahoma";
    EXPECT_EQ(LabelFonts::Open(vertical)->MatchedFamily(),
              LabelFonts::Open(Request(-21))->MatchedFamily());
    EXPECT_EQ(LabelFonts::Open(vertical)->Measure(U"Label1").Width,
              LabelFonts::Open(Request(-21))->Measure(U"Label1").Width);
}

TEST(GdiFont, AFaceThatIsNotInstalledStillDraws) {
    FontRequest missing = Request(-21);
    missing.Face = "No Such Face 12345";
    missing.Charset = Platform::Charset::Russian;
    missing.Pitch = Platform::Pitch::Variable;
    EXPECT_FALSE(LabelFonts::Open(missing)->MatchedFamily().empty());
    EXPECT_GT(Drawn(missing, U"Полити квіти", {0, 0, 240, 80}).Changed, 0);
}

TEST(GdiFont, DrawsOnlyInsideTheClipAndTheBitmap) {
    const TRect clip{20, 0, 60, 80};
    const Ink ink = Drawn(Request(-32, true), U"ЖЖЖЖЖЖЖЖ", clip);
    // Some ink must be present first, or the clip checks below would say nothing.
    ASSERT_GT(ink.Solid, 0) << "full coverage paints the colour itself";
    EXPECT_GE(ink.Bounds.Left, clip.Left);
    EXPECT_LE(ink.Bounds.Right, clip.Right);
    // Past every edge of the bitmap: nothing to draw, nothing written outside it.
    for (const TPoint origin : {TPoint{-400, 0}, TPoint{-20, -30}, TPoint{230, 70}, TPoint{0, 200}})
        EXPECT_NO_FATAL_FAILURE(Drawn(Request(-32), U"ЖЖЖЖ", {-1000, -1000, 1000, 1000}, origin));
    // The origin lies at y 200, below a bitmap 80 high, so no row can be touched.
    EXPECT_EQ(Drawn(Request(-32), U"ЖЖЖЖ", {0, 0, 240, 80}, {0, 200}).Changed, 0);
}

TEST(GdiFont, UnderlineAndStrikeOutInkALineOfTheirOwn) {
    FontRequest request = Request(-32);
    // Spaces leave no ink of their own, so whatever the next two drawings change is the line
    // itself.
    EXPECT_EQ(Drawn(request, U"    ", {0, 0, 240, 80}).Changed, 0);
    request.Underline = true;
    const Ink underline = Drawn(request, U"    ", {0, 0, 240, 80});
    // Cleared so that the second drawing holds the strike-out alone and its bounds can be
    // compared.
    request.Underline = false;
    request.StrikeOut = true;
    const Ink strikeOut = Drawn(request, U"    ", {0, 0, 240, 80});
    ASSERT_GT(underline.Changed, 0);
    ASSERT_GT(strikeOut.Changed, 0);
    // Y grows downwards, so the larger top is the lower line.
    EXPECT_GT(underline.Bounds.Top, strikeOut.Bounds.Top);
}

TEST(GdiFont, QualityChoosesBetweenSolidAndSmoothEdges) {
    FontRequest request = Request(-32);
    request.Quality = Platform::Quality::NonAntialiased;
    const Ink sharp = Drawn(request, U"Обід", {0, 0, 240, 80});
    ASSERT_GT(sharp.Changed, 0);
    EXPECT_EQ(sharp.Solid, sharp.Changed) << "no partly covered pixel without anti-aliasing";
    request.Quality = Platform::Quality::Antialiased;
    const Ink smooth = Drawn(request, U"Обід", {0, 0, 240, 80});
    EXPECT_LT(smooth.Solid, smooth.Changed) << "anti-aliased edges blend";
}

} // namespace
