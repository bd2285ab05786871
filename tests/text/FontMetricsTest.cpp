#include "FaceFile.h"
#include "LabelFonts.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Platform::FontRequest;

// The sign of the height picks its meaning: negative is the em in pixels, positive the whole cell,
// and 0 the default em.
FontRequest Sized(std::string face, int height, bool bold = false) {
    FontRequest request;
    request.Face = std::move(face);
    request.Height = height;
    request.Bold = bold;
    return request;
}

// Halves round away from zero, and other values go to the nearest pixel: 29.7 becomes 30.
int Rounded(double pixels) {
    return static_cast<int>(std::lround(pixels));
}

struct HeightCase {
    const char* Name;
    FontRequest Request;
};

class LineHeight : public testing::TestWithParam<HeightCase> {};

TEST_P(LineHeight, IsTheWinAscentAndDescentScaledToTheEm) {
    const auto font = LabelFonts::Open(GetParam().Request);
    const FaceFile face(font->MatchedFile());
    const int em =
        GetParam().Request.Height == 0 ? Platform::DefaultEmPixels : -GetParam().Request.Height;
    const double scale = static_cast<double>(em) / face.UnitsPerEm();
    EXPECT_EQ(font->Ascent(), Rounded(face.WinAscent() * scale));
    EXPECT_EQ(font->Descent(), Rounded(face.WinDescent() * scale));
    EXPECT_EQ(font->Measure(U"").Height, font->Ascent() + font->Descent());
}

INSTANTIATE_TEST_SUITE_P(Table, LineHeight,
                         testing::Values(HeightCase{"ReminderLabel", LabelFonts::ReminderFont()},
                                         HeightCase{"PlantsLabel", LabelFonts::PlantsFont()},
                                         HeightCase{"DefaultHeight", Sized("MS Sans Serif", 0)},
                                         HeightCase{"Small", Sized("DejaVu Sans Mono", -9)},
                                         HeightCase{"SerifLarge",
                                                    Sized("DejaVu Serif", -57, true)}),
                         [](const auto& testCase) { return testCase.param.Name; });

// The parameterised cases run under the name Table/LineHeight, so plain tests can share the suite
// name.
TEST(LineHeight, MatchesDejaVuSansPublishedNumbers) {
    const auto font = LabelFonts::Open(Sized("DejaVu Sans", -32));
    // The figures below belong to this family alone, so a substituted face ends the test here.
    ASSERT_EQ(font->MatchedFamily(), "DejaVu Sans");
    // unitsPerEm 2048, usWinAscent 1901, usWinDescent 483.
    EXPECT_EQ(font->Ascent(), 30); // 1901 * 32 / 2048 = 29.7
    EXPECT_EQ(font->Descent(), 8); // 483 * 32 / 2048 = 7.5
    // The height adds the two rounded parts, 30 + 8. Rounding the total once, 2384 * 32 / 2048 =
    // 37.25, would give 37.
    EXPECT_EQ(font->Measure(U"Не").Height, 38);
}

TEST(LineHeight, DefaultHeightIsTheDefaultEm) {
    EXPECT_EQ(LabelFonts::Open(Sized("DejaVu Sans", 0))->Measure(U"x"),
              LabelFonts::Open(Sized("DejaVu Sans", -Platform::DefaultEmPixels))->Measure(U"x"));
}

class CellHeight : public testing::TestWithParam<int> {};

TEST_P(CellHeight, PositiveHeightIsTheWholeCell) {
    const auto font = LabelFonts::Open(Sized("MS Sans Serif", GetParam()));
    EXPECT_EQ(font->Ascent() + font->Descent(), GetParam());
    const FaceFile face(font->MatchedFile());
    // The ascent takes its proportional share of the cell, within half a pixel. With the DejaVu
    // Sans numbers a cell of 16 gives 16 * 1901 / 2384 = 12.8, so 13, which leaves 3 for the
    // descent.
    EXPECT_NEAR(font->Ascent(),
                GetParam() * face.WinAscent() / double(face.WinAscent() + face.WinDescent()), 0.5);
}

INSTANTIATE_TEST_SUITE_P(Table, CellHeight, testing::Values(1, 13, 16, 21, 38, 100),
                         [](const auto& test) { return "Height" + std::to_string(test.param); });

TEST(TextWidth, EmptyTextIsZeroWide) {
    for (const FontRequest& request : {LabelFonts::ReminderFont(), LabelFonts::PlantsFont()})
        EXPECT_EQ(LabelFonts::Open(request)->Measure(U"").Width, 0);
}

TEST(TextWidth, GrowsWithEveryCharacterAdded) {
    const auto font = LabelFonts::Open(LabelFonts::PlantsFont());
    int previous = 0;
    for (std::size_t length = 1; length <= LabelFonts::Plants.size(); ++length) {
        // Each element of the text is a whole code point, so a prefix cannot cut a character in
        // half.
        const int width = font->Measure(LabelFonts::Plants.substr(0, length)).Width;
        EXPECT_GT(width, previous) << "at " << length;
        previous = width;
    }
}

TEST(TextWidth, IsTheSumOfWholePixelAdvancesOfEachCharacter) {
    // A monospaced face has no kerning, so the line is its characters laid end to end.
    const auto font = LabelFonts::Open(Sized("DejaVu Sans Mono", -15));
    const int one = font->Measure(U"і").Width;
    EXPECT_GT(one, 0);
    // Eleven letters and a space make 12 advances. Each must be rounded before the sum: 12
    // advances of 9.4 rounded only at the end would give 113, not 12 * 9 = 108.
    EXPECT_EQ(font->Measure(U"Полити квіти").Width, 12 * one);
}

TEST(TextWidth, ALineLongerThanOneShapingPieceLosesAndRepeatsNothing) {
    // Words with kerning pairs, and one word far longer than any piece; a space never kerns.
    const auto font = LabelFonts::Open(Sized("DejaVu Sans", -20));
    const std::u32string sentence = U"AVA Tут і там. ";
    std::u32string text;
    for (int i = 0; i < 1000; ++i)
        text += sentence;
    EXPECT_EQ(font->Measure(text).Width, 1000 * font->Measure(sentence).Width);
    const std::u32string word(9000, U'V');
    EXPECT_EQ(font->Measure(word + U' ' + word).Width,
              2 * font->Measure(word).Width + font->Measure(U" ").Width);
}

TEST(TextWidth, KerningPairsComeCloser) {
    const auto font = LabelFonts::Open(Sized("DejaVu Sans", -40));
    EXPECT_LT(font->Measure(U"AV").Width, font->Measure(U"A").Width + font->Measure(U"V").Width);
}

TEST(TextWidth, BoldIsWiderThanRegular) {
    for (const std::u32string_view text : {LabelFonts::Reminder, LabelFonts::Plants}) {
        const int regular = LabelFonts::Open(Sized("MS Sans Serif", -32))->Measure(text).Width;
        const int bold = LabelFonts::Open(Sized("MS Sans Serif", -32, true))->Measure(text).Width;
        EXPECT_GT(bold, regular);
    }
}

TEST(TextWidth, LargerEmIsWider) {
    const int small =
        LabelFonts::Open(Sized("MS Sans Serif", -12))->Measure(LabelFonts::Plants).Width;
    const int large =
        LabelFonts::Open(Sized("MS Sans Serif", -24))->Measure(LabelFonts::Plants).Width;
    // Rounding each advance keeps the width from doubling exactly: 6.4 rounds to 6, but 12.8 to
    // 13. One pixel per character is allowed, 12 in all.
    EXPECT_NEAR(large, 2 * small, LabelFonts::Plants.size());
}

} // namespace
