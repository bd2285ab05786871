#include "FaceFile.h"
#include "LabelFonts.h"

#include <gtest/gtest.h>

namespace {

using Platform::FontRequest;
using Raster::Bitmap;

// Hebrew is in DejaVu Sans but not in DejaVu Sans Mono; U+10FFFD, a private-use code point, is
// in no installed font, so it draws as the primary face's missing-glyph box.
constexpr std::u32string_view Alef = U"\u05D0";
constexpr std::u32string_view Unassigned = U"\U0010FFFD";

class Fallback : public testing::Test {
protected:
    static FontRequest MonoRequest() {
        FontRequest request;
        request.Face = "DejaVu Sans Mono";
        request.Height = -30;
        return request;
    }
    std::shared_ptr<const Text::Font> FFont = LabelFonts::Open(MonoRequest());

    Bitmap Drawn(std::u32string_view text) const {
        Bitmap bitmap(FFont->Measure(text).Width + 10, FFont->Measure(text).Height, 0xFFFFFFFF);
        FFont->Draw(bitmap, bitmap.Bounds(), {5, 0}, text, 0);
        return bitmap;
    }
    static bool Same(const Bitmap& a, const Bitmap& b) {
        if (a.Size() != b.Size()) return false;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
        return true;
    }
};

TEST_F(Fallback, CodePointsTheFaceLacksComeFromAnotherInstalledFace) {
    ASSERT_EQ(FFont->MatchedFamily(), "DejaVu Sans Mono");
    ASSERT_FALSE(FaceFile(FFont->MatchedFile()).Covers(Alef));
    EXPECT_GT(FFont->Measure(Alef).Width, 0);
    EXPECT_FALSE(Same(Drawn(Alef), Drawn(Unassigned)));
}

TEST_F(Fallback, MixedTextKeepsTheMatchedFaceForWhatItCovers) {
    // The primary face's letters on either side of the fallback run keep their advances.
    const int mono = FFont->Measure(U"і").Width;
    const int alef = FFont->Measure(Alef).Width;
    EXPECT_EQ(FFont->Measure(U"іі" + std::u32string(Alef) + U"і").Width, 3 * mono + alef);
}

TEST_F(Fallback, CodePointNoFaceHasStillTakesRoom) {
    EXPECT_GT(FFont->Measure(Unassigned).Width, 0);
    Bitmap box = Drawn(Unassigned);
    bool inked = false;
    for (int y = 0; y < box.Height(); ++y)
        for (int x = 0; x < box.Width(); ++x)
            inked = inked || box.Pixel(x, y) != 0xFFFFFFFF;
    EXPECT_TRUE(inked);
}

} // namespace
