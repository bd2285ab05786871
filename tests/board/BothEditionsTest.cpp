// Both editions' boards in one process at once: each application carries its own library
// profile, classes and picture classes, so neither board needs a global set nor disturbs the
// other. This test program links no library's Application object at all.

#include "tests/board/BoardFixture.h"

#include <vector>

namespace {

std::vector<std::uint32_t> Pixels(const Raster::Bitmap& surface) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < surface.Height(); ++y)
        pixels.insert(pixels.end(), surface.Row(y), surface.Row(y) + surface.Width());
    return pixels;
}

// The board after a click on one picture, painted.
std::vector<std::uint32_t> ClickedAndPainted(Board& board, int image) {
    board.ClickCentreOf(image);
    board.Window().PaintPending();
    return Pixels(board.Window().Surface());
}

TEST(BothEditions, BuildClickAndPaintInOneProcessWithoutGlobals) {
    const bool required = RequireDerivedFormResource;
    const auto aloneA = ClickedAndPainted(*MakeBoard(EditionId::A), 4);
    const auto aloneB = ClickedAndPainted(*MakeBoard(EditionId::B), 3);

    auto a = MakeBoard(EditionId::A);
    auto b = MakeBoard(EditionId::B);
    // Each library found its own spelling of the picture class.
    for (const Board* board : {a.get(), b.get()})
        for (const TImage* image : board->Images)
            EXPECT_NE(const_cast<TImage*>(image)->GetPicture()->Graphic(), nullptr);
    EXPECT_EQ(ClickedAndPainted(*b, 3), aloneB);
    EXPECT_EQ(ClickedAndPainted(*a, 4), aloneA);
    EXPECT_EQ(a->Label->Caption(), TString(u8"Полити квіти!!!"));
    EXPECT_EQ(b->Label->Caption(), TString(u8"Випити вітаміни під час обіду"));
    EXPECT_EQ(a->Label->Caption().Type(), TStringType::Utf16);
    EXPECT_EQ(b->Label->Caption().Type(), TStringType::Utf8);
    EXPECT_EQ(RequireDerivedFormResource, required);
}

} // namespace
