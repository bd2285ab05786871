#include "LabelFonts.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Platform::FontRequest;
using Raster::Bitmap;

constexpr std::uint32_t White = 0xFFFFFFFF;
constexpr std::uint32_t TextRgb = 0x1030C0;
// Draw takes a colour without alpha, while bitmap pixels carry alpha in the top byte, so a fully
// covered pixel on an opaque background reads 0xFF1030C0.
constexpr std::uint32_t TextPixel = 0xFF000000 | TextRgb;

// Where a drawing left pixels different from a bitmap filled with `background`.
struct Ink {
    int Changed = 0;
    int Full = 0; // pixels painted exactly in the text colour
    // Right and Bottom are exclusive: a single changed pixel at (3, 5) gives {3, 5, 4, 6}.
    TRect Box;
};

// Full compares with TextPixel, so it means something only for drawings made in TextRgb.
Ink InkOn(const Bitmap& bitmap, std::uint32_t background) {
    Ink ink;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const std::uint32_t p = bitmap.Pixel(x, y);
            if (p == background) continue;
            ++ink.Changed;
            if (p == TextPixel) ++ink.Full;
            ink.Box = ink.Box.Union({x, y, x + 1, y + 1});
        }
    return ink;
}

class LabelDrawing : public testing::TestWithParam<FontRequest> {
protected:
    std::shared_ptr<const Text::Font> FFont = LabelFonts::Open(GetParam());
    // The text is chosen by the weight of the font, so a new parameter gets Reminder if it is bold
    // and Plants otherwise.
    std::u32string_view FText = GetParam().Bold ? LabelFonts::Reminder : LabelFonts::Plants;
};

TEST_P(LabelDrawing, PaintsCoverageInTheTextColourWithinTheLineBox) {
    const Platform::TextExtent extent = FFont->Measure(FText);
    Bitmap bitmap(extent.Width + 40, extent.Height + 20, White);
    const TPoint origin{20, 10};
    FFont->Draw(bitmap, bitmap.Bounds(), origin, FText, TextRgb);

    const Ink ink = InkOn(bitmap, White);
    EXPECT_GT(ink.Full, 0);
    // Every touched pixel lies between the text colour and white, channel by channel.
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const std::uint32_t p = bitmap.Pixel(x, y);
            EXPECT_EQ(p >> 24, 0xFFu);
            EXPECT_GE(Raster::RedOf(p), Raster::RedOf(TextPixel));
            EXPECT_GE(Raster::GreenOf(p), Raster::GreenOf(TextPixel));
            EXPECT_GE(Raster::BlueOf(p), Raster::BlueOf(TextPixel));
        }
    // The ink spans the measured advance and stays inside the line box, give or take the
    // side bearings of the first and last glyph.
    EXPECT_NEAR(ink.Box.Left, origin.X, 3);
    EXPECT_NEAR(ink.Box.Right, origin.X + extent.Width, 4);
    EXPECT_GE(ink.Box.Top, origin.Y);
    EXPECT_LE(ink.Box.Bottom, origin.Y + extent.Height);
}

TEST_P(LabelDrawing, ChangesNoPixelOutsideTheClip) {
    const Platform::TextExtent extent = FFont->Measure(FText);
    Bitmap bitmap(extent.Width, extent.Height, White);
    // Through the middle of the glyphs, so that they are cut on every side.
    const TRect clip{extent.Width / 4, extent.Height / 3, extent.Width * 3 / 4,
                     extent.Height * 2 / 3};
    FFont->Draw(bitmap, clip, {0, 0}, FText, TextRgb);

    Bitmap unclipped(extent.Width, extent.Height, White);
    FFont->Draw(unclipped, unclipped.Bounds(), {0, 0}, FText, TextRgb);
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            ASSERT_EQ(bitmap.Pixel(x, y), clip.Contains({x, y}) ? unclipped.Pixel(x, y) : White)
                << "at " << x << "," << y;
    EXPECT_GT(InkOn(bitmap, White).Changed, 0);
}

TEST_P(LabelDrawing, StaysInsideTheBitmapWhenTheLineHangsOffIt) {
    const Platform::TextExtent extent = FFont->Measure(FText);
    for (const TPoint origin :
         {TPoint{-extent.Width / 2, -extent.Height / 2},
          TPoint{extent.Width / 2, extent.Height / 2}, TPoint{-10 * extent.Width, 0}}) {
        Bitmap bitmap(extent.Width, extent.Height, White);
        FFont->Draw(bitmap, {-1000, -1000, 1000, 1000}, origin, FText, TextRgb);
        Bitmap whole(3 * extent.Width, 3 * extent.Height, White);
        FFont->Draw(whole, whole.Bounds(), {origin.X + extent.Width, origin.Y + extent.Height},
                    FText, TextRgb);
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                ASSERT_EQ(bitmap.Pixel(x, y), whole.Pixel(x + extent.Width, y + extent.Height));
    }
}

TEST_P(LabelDrawing, BlendsOntoWhatIsThere) {
    constexpr std::uint32_t Blue = 0xFF0000FF;
    const Platform::TextExtent extent = FFont->Measure(FText);
    Bitmap bitmap(extent.Width, extent.Height, Blue);
    FFont->Draw(bitmap, bitmap.Bounds(), {0, 0}, FText, 0xFF0000);
    int mixed = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const std::uint32_t p = bitmap.Pixel(x, y);
            EXPECT_EQ(p >> 24, 0xFFu);
            EXPECT_EQ(Raster::RedOf(p) + Raster::BlueOf(p), 255) << std::hex << p;
            mixed += Raster::RedOf(p) > 0 && Raster::BlueOf(p) > 0;
        }
    EXPECT_GT(mixed, 0);
}

TEST_P(LabelDrawing, OntoTransparentPixelsStaysPremultiplied) {
    const Platform::TextExtent extent = FFont->Measure(FText);
    Bitmap bitmap(extent.Width, extent.Height, 0);
    FFont->Draw(bitmap, bitmap.Bounds(), {0, 0}, FText, 0xFFFFFF);
    int partial = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const std::uint32_t p = bitmap.Pixel(x, y);
            const std::uint32_t alpha = p >> 24;
            EXPECT_TRUE(Raster::RedOf(p) == alpha && Raster::GreenOf(p) == alpha &&
                        Raster::BlueOf(p) == alpha)
                << std::hex << p;
            partial += alpha > 0 && alpha < 255;
        }
    EXPECT_GT(partial, 0);
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelDrawing,
                         testing::Values(LabelFonts::ReminderFont(), LabelFonts::PlantsFont()),
                         [](const auto& testCase) {
                             // Test names must be unique within a suite, so the two requests have
                             // to differ in Bold.
                             return testCase.param.Bold ? "Reminder" : "Plants";
                         });

Bitmap Drawn(const FontRequest& request, std::u32string_view text) {
    const auto font = LabelFonts::Open(request);
    const Platform::TextExtent extent = font->Measure(text);
    Bitmap bitmap(extent.Width + 20, extent.Height, White);
    font->Draw(bitmap, bitmap.Bounds(), {10, 0}, text, TextRgb);
    return bitmap;
}

TEST(DrawQuality, NonAntialiasedPaintsOnlyWholePixels) {
    FontRequest request = LabelFonts::PlantsFont();
    request.Quality = Platform::Quality::NonAntialiased;
    const Ink ink = InkOn(Drawn(request, LabelFonts::Plants), White);
    EXPECT_GT(ink.Full, 0);
    EXPECT_EQ(ink.Changed, ink.Full);

    request.Quality = Platform::Quality::ClearType;
    const Ink grey = InkOn(Drawn(request, LabelFonts::Plants), White);
    EXPECT_GT(grey.Changed, grey.Full);
}

// The mean column of the ink in rows [top, bottom).
double InkColumn(const Bitmap& bitmap, int top, int bottom) {
    double sum = 0, weight = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            // Darkness in the green channel is the weight: 0 for white, 255 - 0x30 = 207 for full
            // text colour. Edge pixels thus count in part, and the mean is finer than a whole
            // column.
            const double w = 255 - Raster::GreenOf(bitmap.Pixel(x, y));
            sum += w * x;
            weight += w;
        }
    return weight > 0 ? sum / weight : 0;
}

// How far the upper half of the ink of upright strokes sits right of its lower half, in pixels.
double Lean(const FontRequest& request, std::u32string_view strokes) {
    const Bitmap bitmap = Drawn(request, strokes);
    // Halving the ink's own box, not the bitmap, keeps blank rows from shifting the split. If the
    // upper half centres on column 52 and the lower on 47, the lean is 5.
    const TRect box = InkOn(bitmap, White).Box;
    const int middle = (box.Top + box.Bottom) / 2;
    return InkColumn(bitmap, box.Top, middle) - InkColumn(bitmap, middle, box.Bottom);
}

TEST(DrawStyle, ItalicLeansRight) {
    FontRequest request;
    request.Face = "MS Sans Serif";
    request.Height = -40;
    EXPECT_NEAR(Lean(request, U"ІІІ"), 0.0, 0.5);
    request.Italic = true;
    EXPECT_GT(Lean(request, U"ІІІ"), 2.0);
}

// DejaVu Math TeX Gyre (fonts-dejavu-extra) comes in one face only, and with Latin letters but
// no Cyrillic ones.
TEST(DrawStyle, FamilyWithOneFaceGetsSyntheticBoldAndItalic) {
    FontRequest request;
    request.Face = "DejaVu Math TeX Gyre";
    request.Height = -40;
    const auto regular = LabelFonts::Open(request);
    // Opening a family that is not installed yields a substitute, so the matched name tells
    // whether the font is there.
    if (regular->MatchedFamily() != request.Face) GTEST_SKIP() << "fonts-dejavu-extra is missing";

    FontRequest bold = request;
    bold.Bold = true;
    // The same file for both weights means that the extra thickness is made by the library and not
    // by a separate bold face.
    ASSERT_EQ(LabelFonts::Open(bold)->MatchedFile(), regular->MatchedFile());
    const std::u32string_view text = U"Fridge board";
    // Every glyph's advance grows by the whole pixels the emboldening adds.
    const int extra = LabelFonts::Open(bold)->Measure(text).Width - regular->Measure(text).Width;
    EXPECT_GT(extra, 0);
    // The text has 12 characters, so one added pixel per glyph widens the line by 12 and two by
    // 24.
    EXPECT_EQ(extra % static_cast<int>(text.size()), 0);
    EXPECT_GT(InkOn(Drawn(bold, text), White).Full, InkOn(Drawn(request, text), White).Full);

    FontRequest italic = request;
    italic.Italic = true;
    ASSERT_EQ(LabelFonts::Open(italic)->MatchedFile(), regular->MatchedFile());
    EXPECT_NEAR(Lean(request, U"III"), 0.0, 0.5);
    EXPECT_GT(Lean(italic, U"III"), 2.0);
    // A slant keeps the upright advances.
    EXPECT_EQ(LabelFonts::Open(italic)->Measure(text), regular->Measure(text));
}

TEST(DrawStyle, UnderlineAndStrikeOutRunTheWholeAdvance) {
    FontRequest request = LabelFonts::PlantsFont();
    const auto font = LabelFonts::Open(request);
    const int width = font->Measure(LabelFonts::Plants).Width;
    // A full row of text colour, from the origin across the advance, below or above baseline.
    auto fullRows = [&](const Bitmap& bitmap, bool below) {
        int rows = 0;
        for (int y = 0; y < bitmap.Height(); ++y) {
            bool full = true;
            // Starts at 10, the origin Drawn uses, so the margins do not count.
            for (int x = 10; x < 10 + width; ++x)
                full = full && bitmap.Pixel(x, y) == TextPixel;
            // The baseline row itself, y equal to the ascent, counts as below.
            rows += full && (y >= font->Ascent()) == below;
        }
        return rows;
    };
    // Plain text has no such row, so one found after setting Underline comes from the line itself.
    EXPECT_EQ(fullRows(Drawn(request, LabelFonts::Plants), true), 0);
    request.Underline = true;
    EXPECT_GT(fullRows(Drawn(request, LabelFonts::Plants), true), 0);
    request.Underline = false;
    request.StrikeOut = true;
    EXPECT_GT(fullRows(Drawn(request, LabelFonts::Plants), false), 0);
    EXPECT_EQ(fullRows(Drawn(request, LabelFonts::Plants), true), 0);
}

TEST(DrawLayout, LatinAfterARightToLeftRunKeepsItsOrder) {
    FontRequest request;
    request.Face = "DejaVu Sans";
    request.Height = -30;
    // The leading space belongs to the compared part, so its place between the two runs is checked
    // too.
    const std::u32string_view latin = U" AB";
    const std::u32string text = U"\u05D0\u05D1" + std::u32string(latin);
    const auto font = LabelFonts::Open(request);
    const int width = font->Measure(text).Width;
    const int latinWidth = font->Measure(latin).Width;
    // Keeps the column offset below positive and shows that the Hebrew letters take up room.
    ASSERT_GT(width, latinWidth);

    Bitmap mixed(width, font->Measure(text).Height, White);
    font->Draw(mixed, mixed.Bounds(), {0, 0}, text, TextRgb);
    // Latin is expected at the right end although the text begins with Hebrew, so the line as a
    // whole runs left to right. With widths 80 and 50, column 0 here matches column 30 of the
    // mixed drawing.
    Bitmap alone(latinWidth, mixed.Height(), White);
    font->Draw(alone, alone.Bounds(), {0, 0}, latin, TextRgb);
    for (int y = 0; y < alone.Height(); ++y)
        for (int x = 0; x < alone.Width(); ++x)
            ASSERT_EQ(mixed.Pixel(width - latinWidth + x, y), alone.Pixel(x, y))
                << "at " << x << "," << y;
}

} // namespace
