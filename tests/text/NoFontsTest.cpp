// Runs in a process whose fontconfig configuration lists no font directory.
#include "toolkit/text/TextFont.h"

#include <gtest/gtest.h>

namespace {

Platform::FontRequest LabelRequest() {
    Platform::FontRequest request;
    request.Face = "MS Sans Serif";
    request.Height = -21;
    request.Charset = Platform::Charset::Russian;
    return request;
}

TEST(NoFonts, TryOpenSaysNoFontCanBeUsed) {
    const auto font = Text::Font::TryOpen(LabelRequest());
    ASSERT_TRUE(font.IsError());
    EXPECT_EQ(font.Error().Kind, Platform::FontErrorKind::NoUsableFace);
    EXPECT_NE(font.Error().Message.find("no installed font"), std::string::npos)
        << font.Error().Message;
}

TEST(NoFonts, TheFontThatStandsInDrawsNothingButKeepsTheLineHeight) {
    const auto font = Text::Font::StandIn(LabelRequest());
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->MatchedFile().empty());
    EXPECT_EQ(font->Measure(U"Полити квіти"), (Platform::TextExtent{0, 21}));
    Raster::Bitmap bitmap(30, 30, 0xFF808080);
    font->Draw(bitmap, bitmap.Bounds(), {0, 0}, U"Полити квіти", 0);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(bitmap.Pixel(x, y), 0xFF808080u);
}

} // namespace
