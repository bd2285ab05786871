// The board window as built from its description: geometry, defaults, DPI and resizing.

#include "tests/board/BoardFixture.h"

namespace {

// Rectangles at 96 DPI, Image1 to Image6 then Label1's position.
struct EditionLayout {
    EditionId Edition;
    // At 96 DPI this is also the size of Image1, the background, which fills the client area.
    TSize Client;
    // Index 0 is Image1, so Images[i] here pairs with board->Images[i], while the board's Image(n)
    // counts from 1.
    std::array<TRect, 6> Images;
    TPoint Label;
};

// FromBounds takes left, top, width and height: edition A's Image2, (296, 72, 57, 57), ends at x =
// 353 and y = 129.
const EditionLayout Layouts[] = {
    {EditionId::A,
     {518, 553},
     {TRect::FromBounds(0, 0, 518, 553), TRect::FromBounds(296, 72, 57, 57),
      TRect::FromBounds(128, 208, 65, 65), TRect::FromBounds(312, 352, 65, 105),
      TRect::FromBounds(152, 72, 65, 57), TRect::FromBounds(144, 328, 73, 81)},
     {32, 0}},
    {EditionId::B,
     {425, 428},
     {TRect::FromBounds(0, 0, 425, 428), TRect::FromBounds(125, 63, 42, 47),
      TRect::FromBounds(246, 48, 46, 62), TRect::FromBounds(125, 169, 69, 59),
      TRect::FromBounds(216, 162, 48, 63), TRect::FromBounds(160, 263, 62, 66)},
     {31, 15}},
};

// Multiplies the four edges, which with a whole factor scales position and size alike: 296 to 353
// becomes 592 to 706, twice the width of 57.
TRect Scaled(const TRect& r, int factor) {
    return {r.Left * factor, r.Top * factor, r.Right * factor, r.Bottom * factor};
}

// GoogleTest finds this by argument-dependent lookup when it prints a failing parameter, so it has
// to stay in the namespace of EditionLayout.
void PrintTo(const EditionLayout& l, std::ostream* out) {
    *out << Name(l.Edition);
}

// Holds no state of its own: each test builds a fresh board for the edition in its parameter.
class Layout : public testing::TestWithParam<EditionLayout> {};

TEST_P(Layout, OpensWithTheStoredLayout) {
    const EditionLayout& l = GetParam();
    auto board = MakeBoard(l.Edition);
    EXPECT_EQ(board->Window().Surface().Size(), l.Client);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(board->Images[i]->BoundsRect(), l.Images[i]) << i + 1;
    // The outer parentheses keep the preprocessor from taking the comma inside the braces as the
    // start of another macro argument.
    EXPECT_EQ((TPoint{board->Label->Left(), board->Label->Top()}), l.Label);
}

TEST_P(Layout, At192DpiEditionAScalesEverythingAndEditionBNothing) {
    const EditionLayout& l = GetParam();
    auto board = MakeBoard(l.Edition, 192);
    // Edition B keeps its stored pixels at any DPI here, so its expected values are the table's
    // own, multiplied by 1.
    const int factor = l.Edition == EditionId::A ? 2 : 1;
    EXPECT_EQ(board->Window().Surface().Size(),
              (TSize{l.Client.Width * factor, l.Client.Height * factor}));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(board->Images[i]->BoundsRect(), Scaled(l.Images[i], factor)) << i + 1;
    EXPECT_EQ((TPoint{board->Label->Left(), board->Label->Top()}),
              (TPoint{l.Label.X * factor, l.Label.Y * factor}));
    // Edition A's font height of -32 doubles with the layout, and edition B's stays at -21.
    EXPECT_EQ(board->Label->Font().Height(), l.Edition == EditionId::A ? -64 : -21);
}

TEST_P(Layout, ResizeStretchesTheBackgroundOnly) {
    const EditionLayout& l = GetParam();
    auto board = MakeBoard(l.Edition);
    // One board goes through a larger size, a smaller one and back to its stored size, so a change
    // that failed to undo itself would show in the last round.
    for (TSize size : {TSize{800, 600}, TSize{300, 200}, l.Client}) {
        board->Window().Resize(size);
        EXPECT_EQ(board->Image(1)->BoundsRect(), TRect::FromBounds(0, 0, size.Width, size.Height));
        // Starts at index 1 to leave out the background. The other pictures keep their bounds even
        // when the window no longer reaches them, as with edition A's Image4 at x = 312 in a
        // client area 300 wide.
        for (int i = 1; i < 6; ++i)
            EXPECT_EQ(board->Images[i]->BoundsRect(), l.Images[i]);
    }
}

// Names each instance after its edition instead of its index. GoogleTest requires these names to
// be unique within the suite.
INSTANTIATE_TEST_SUITE_P(BothEditions, Layout, testing::ValuesIn(Layouts),
                         [](const auto& test) { return std::string(Name(test.param.Edition)); });

TEST(Placement, EditionALetsTheWindowSystemChooseEditionBAsksForItsPlace) {
    EXPECT_EQ(MakeBoard(EditionId::A)->Window().RequestedPosition(), std::nullopt);
    EXPECT_EQ(MakeBoard(EditionId::B)->Window().RequestedPosition(), (TPoint{342, 150}));
}

TEST(Captions, ComeFromTheDescriptions) {
    EXPECT_EQ(MakeBoard(EditionId::A)->Window().Caption(), "Тут ви можете позначити автора");
    EXPECT_EQ(MakeBoard(EditionId::B)->Window().Caption(), "Ваше прізіище, ім'я та клас");
}

TEST(Label, EditionAStartsEmptyWithTheSizeOfOneSpace) {
    auto board = MakeBoard(EditionId::A);
    EXPECT_TRUE(board->Label->Caption().IsEmpty());
    // Nothing of it shows, so nothing has measured it yet.
    EXPECT_TRUE(board->Label->SizeDeferred());
    board->Label->SettleSize({});
    const Platform::TextExtent space = board->Label->Font().TextFont().Measure(U" ");
    EXPECT_EQ(board->Label->Width(), space.Width);
    EXPECT_EQ(board->Label->Height(), space.Height);
    EXPECT_GT(space.Height, 32); // one line of a 32-pixel em
}

TEST(Label, EditionBStartsWithItsNameInItsOwnFont) {
    auto board = MakeBoard(EditionId::B);
    EXPECT_EQ(board->Label->Caption(), TString(u8"Label1"));
    const TFont& font = board->Label->Font();
    EXPECT_EQ(font.Height(), -21);
    // The leading @ belongs to the stored name and is expected back unchanged.
    EXPECT_EQ(font.Name(), "@Arial Unicode MS");
    EXPECT_EQ(font.Charset(), RUSSIAN_CHARSET);
    EXPECT_EQ(font.Pitch(), TFontPitch::fpVariable);
    EXPECT_EQ(font.Quality(), TFontQuality::fqDraft);
    EXPECT_EQ(font.Color(), clRed);
    EXPECT_FALSE(board->Label->ParentFont());
}

// The label measures itself only when its size is first needed: by the first paint (the window
// paints when shown) where it draws anything, else when its text changes. That paint leaves
// nothing to paint again, and the size is its text's; edition A's empty label, which draws
// nothing, keeps its stored rectangle (scaled with the form) until then, so that neither the
// first frame nor the scaling to the screen's DPI waits for its font.
TEST(Label, FirstPaintLeavesNothingBehindAndItsSizeIsItsTexts) {
    for (const int dpi : {96, 192})
        for (const EditionId edition : {EditionId::A, EditionId::B}) {
            auto board = MakeBoard(edition, dpi);
            const std::string where = std::string(Name(edition)) + " at " + std::to_string(dpi);
            EXPECT_EQ(board->Window().PendingDamage(), TRect{}) << where;
            const TLabel& label = *board->Label;
            EXPECT_EQ(label.SizeDeferred(), edition == EditionId::A) << where;
            const std::u32string shown = edition == EditionId::A ? U" " : U"Label1";
            const Platform::TextExtent extent = label.Font().TextFont().Measure(shown);
            const TSize size = edition == EditionId::A ? TSize{11 * dpi / 96, 37 * dpi / 96}
                                                       : TSize{extent.Width, extent.Height};
            EXPECT_EQ(label.BoundsRect(),
                      TRect::FromBounds(label.Left(), label.Top(), size.Width, size.Height))
                << where;
        }
}

TEST(Label, EditionAIsOpaqueWhiteOnlyWithoutVisualStyles) {
    for (bool styles : {true, false}) {
        auto board = MakeBoard(EditionId::A, 96, styles);
        board->Image(1)->SetVisible(false); // the window colour behind the label, not white paper
        board->ClickCentreOf(5);
        EXPECT_EQ(board->Label->IsTransparent(), styles);
        // The text covers some of the label's pixels, so the check below asks for more than half
        // of the area in white, not all of it.
        const int white =
            CountNear(board->Window().Surface(), board->Label->BoundsRect(), 0xFFFFFF, 0);
        // The window colour shows through when transparent, white when not.
        EXPECT_EQ(white > board->Label->Width() * board->Label->Height() / 2, !styles);
    }
    // Edition B's label stays transparent even with visual styles off.
    EXPECT_TRUE(MakeBoard(EditionId::B, 96, false)->Label->IsTransparent());
}

TEST(Window, BackgroundColourShowsWhereNoPictureCovers) {
    // clBtnFace for edition A as stored; edition B's default window colour is the same.
    for (EditionId edition : {EditionId::A, EditionId::B}) {
        auto board = MakeBoard(edition);
        // Image1 fills the client area, so the window colour can be seen only once it is hidden.
        board->Image(1)->SetVisible(false);
        board->Window().PaintPending();
        // At x = 5 the point lies left of everything else: the labels start at x = 31 or beyond
        // and the remaining pictures at x = 125 or beyond.
        EXPECT_EQ(board->Window().Surface().Pixel(5, board->Form->Height() - 5), 0xFFF0F0F0u);
    }
}

TEST(Window, DpiChangeWhileRunningRescalesByNewOverOld) {
    auto board = MakeBoard(EditionId::A);
    board->Window().ChangeDpi(192);
    EXPECT_EQ(board->Window().Surface().Size(), (TSize{1036, 1106}));
    EXPECT_EQ(board->Image(4)->BoundsRect(), TRect::FromBounds(624, 704, 130, 210));
    EXPECT_EQ(board->Label->Font().Height(), -64);
    // The factor is now 144 / 192, applied to the sizes already doubled: 1036 becomes 777, 1106
    // becomes 829.5 and rounds up to 830, and the font goes from -64 to -48.
    board->Window().ChangeDpi(144);
    EXPECT_EQ(board->Window().Surface().Size(), (TSize{777, 830}));
    EXPECT_EQ(board->Label->Font().Height(), -48);
    // Edition B ignores a DPI change while running just as it ignores the DPI it opens at.
    auto b = MakeBoard(EditionId::B);
    b->Window().ChangeDpi(192);
    EXPECT_EQ(b->Window().Surface().Size(), (TSize{425, 428}));
}

TEST(Window, ClosingTheMainFormEndsTheLoop) {
    auto board = MakeBoard(EditionId::B);
    // Checked first, so that the request seen afterwards can only come from closing the window.
    EXPECT_FALSE(board->Backend->QuitRequested());
    board->Window().RequestClose();
    EXPECT_TRUE(board->Backend->QuitRequested());
}

} // namespace
