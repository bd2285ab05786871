// Clicks as the user makes them, on both editions' boards.

#include "tests/board/BoardFixture.h"

#include <string>

namespace {

struct ReminderCase {
    EditionId Edition;
    int Image;
    const char8_t* Text;
};

// The reminders each picture's handler shows.
const ReminderCase Reminders[] = {
    {EditionId::A, 2, u8"Не забудь про тренування о 18"},
    {EditionId::A, 3, u8"О 19 мама приходить"},
    {EditionId::A, 4, u8"Полити квіти!!!"},
    {EditionId::A, 5, u8"Зробити уроки"},
    {EditionId::A, 6, u8"Обід в мультиварці!!"},
    {EditionId::B, 2, u8"Полити квіти"},
    {EditionId::B, 3, u8"Випити вітаміни під час обіду"},
    {EditionId::B, 4, u8"Обід в муультиварці"},
    {EditionId::B, 5, u8"Завтра контрольна з німецької"},
    {EditionId::B, 6, u8"Тренування о 17"},
};

void PrintTo(const ReminderCase& c, std::ostream* out) {
    *out << Name(c.Edition) << " Image" << c.Image;
}

class Reminder : public testing::TestWithParam<ReminderCase> {};

// Each case gets a new board, so no earlier caption can hide a handler that did nothing.
TEST_P(Reminder, ClickAtThePicturesCentreShowsItsText) {
    const ReminderCase& c = GetParam();
    auto board = MakeBoard(c.Edition);
    board->ClickCentreOf(c.Image);
    EXPECT_EQ(board->Label->Caption(), TString(c.Text));
    // The edition keeps the text in its own string type.
    EXPECT_EQ(board->Label->Caption().Type(),
              c.Edition == EditionId::A ? TStringType::Utf16 : TStringType::Utf8);
    // The label took its text's size and shows it in its font colour.
    const TRect label = board->Label->BoundsRect();
    // The corner stays where the description put it, at (32, 0) or (31, 15); only the size follows
    // the text.
    EXPECT_EQ(board->Label->Left(), c.Edition == EditionId::A ? 32 : 31);
    EXPECT_EQ(board->Label->Top(), c.Edition == EditionId::A ? 0 : 15);
    // The stored widths are 11 and 64, so a width above 100 shows that the label was resized for
    // the caption.
    EXPECT_GT(label.Width(), 100);
    // Edition A's label font is clLime and edition B's is clRed, written here as 0xRRGGBB.
    const std::uint32_t colour = c.Edition == EditionId::A ? 0x00FF00 : 0xFF0000;
    EXPECT_GT(CountNear(board->Window().Surface(), label, colour), 50);
    // Clicking the same picture again changes nothing.
    board->ClickCentreOf(c.Image);
    EXPECT_EQ(board->Label->Caption(), TString(c.Text));
    EXPECT_EQ(board->Label->BoundsRect(), label);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, Reminder, testing::ValuesIn(Reminders),
                         [](const auto& test) {
                             // Gives names such as A_Image2; they must be unique and hold only
                             // letters, digits and underscores.
                             return std::string(Name(test.param.Edition)) + "_Image" +
                                    std::to_string(test.param.Image);
                         });

class NoClick : public testing::TestWithParam<EditionId> {};

// Asking the board what lies under a point, where its controls stand and what they draw changes
// nothing: no repaint is asked for, and a label waiting to be measured still waits.
TEST_P(NoClick, QueriesOverEveryControlLeaveNoDamage) {
    auto board = MakeBoard(GetParam());
    const bool labelWaits = board->Label->SizeDeferred();
    const int invalidations = board->Window().Invalidations();
    for (TControl* control : board->Form->Controls()) {
        const TRect r = control->BoundsRect();
        for (const TPoint at :
             {TPoint{r.Left, r.Top}, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2},
              TPoint{r.Right - 1, r.Bottom - 1}})
            EXPECT_NE(board->Form->ControlAtPos(at), nullptr);
        EXPECT_EQ((TSize{control->Width(), control->Height()}), (TSize{r.Width(), r.Height()}));
        control->Covers(r);
        control->DrawsNothing();
    }
    board->Label->IsTransparent();
    EXPECT_EQ(board->Window().Invalidations(), invalidations);
    EXPECT_EQ(board->Window().PendingDamage(), TRect{});
    EXPECT_EQ(board->Label->SizeDeferred(), labelWaits);
}

// A press on the refrigerator, where no picture's handler is, repaints nothing.
TEST_P(NoClick, PressOnTheBackgroundRepaintsNothing) {
    auto board = MakeBoard(GetParam());
    const int invalidations = board->Window().Invalidations();
    const TRect fridge = board->Image(1)->BoundsRect();
    board->Window().Press(Platform::MouseButton::Left, {fridge.Right - 3, fridge.Bottom - 3});
    EXPECT_EQ(board->Window().Invalidations(), invalidations);
    board->Window().Release(Platform::MouseButton::Left, {fridge.Right - 3, fridge.Bottom - 3});
}

// A new text asks once for a repaint of the old and the new rectangle together.
TEST_P(NoClick, ANewCaptionAsksForOneRepaint) {
    auto board = MakeBoard(GetParam());
    TLabel& label = *board->Label;
    const TRect old = label.BoundsRect();
    const int invalidations = board->Window().Invalidations();
    label.SetCaption(TString(u8"Полити квіти"));
    EXPECT_EQ(board->Window().Invalidations(), invalidations + 1);
    EXPECT_FALSE(label.SizeDeferred());
    EXPECT_EQ(board->Window().PendingDamage(), old.Union(label.BoundsRect()));
}

TEST_P(NoClick, PressInsideReleaseOutsideDoesNothing) {
    auto board = MakeBoard(GetParam());
    // Held by value, so it keeps the caption from before the input.
    const TString before = board->Label->Caption();
    const TRect r = board->Image(4)->BoundsRect();
    board->Window().Press(Platform::MouseButton::Left, {r.Left + 5, r.Top + 5});
    // Capture ties the release to the pressed picture even outside its bounds, and it must end
    // with that release.
    EXPECT_TRUE(board->Window().MouseCaptured());
    board->Window().Release(Platform::MouseButton::Left, {r.Right + 20, r.Bottom + 20});
    EXPECT_FALSE(board->Window().MouseCaptured());
    EXPECT_EQ(board->Label->Caption(), before);
}

// Both points lie inside clickable pictures, so neither the pressed one nor the one under the
// release may run its handler.
TEST_P(NoClick, PressOnOnePictureReleaseOnAnotherDoesNothing) {
    auto board = MakeBoard(GetParam());
    const TString before = board->Label->Caption();
    const TRect from = board->Image(2)->BoundsRect();
    const TRect to = board->Image(3)->BoundsRect();
    board->Window().Press(Platform::MouseButton::Left, {from.Left + 2, from.Top + 2});
    board->Window().Release(Platform::MouseButton::Left, {to.Left + 2, to.Top + 2});
    EXPECT_EQ(board->Label->Caption(), before);
}

TEST_P(NoClick, RightAndMiddleButtonsNeverClick) {
    auto board = MakeBoard(GetParam());
    const TString before = board->Label->Caption();
    const TRect r = board->Image(5)->BoundsRect();
    // Image5 has a click handler, so an unchanged caption shows that these buttons were told apart
    // from the left one.
    for (auto button : {Platform::MouseButton::Right, Platform::MouseButton::Middle})
        board->Window().Click({r.Left + 3, r.Top + 3}, button);
    EXPECT_EQ(board->Label->Caption(), before);
}

TEST_P(NoClick, BackgroundAndLabelHaveNoClick) {
    auto board = MakeBoard(GetParam());
    // Shows a text first, so the label has an area to click and a caption that could change.
    board->ClickCentreOf(3);
    const TString shown = board->Label->Caption();
    board->Window().Click({5, board->Form->Height() - 5}); // the refrigerator only
    EXPECT_EQ(board->Label->Caption(), shown);
    const TRect label = board->Label->BoundsRect();
    // Only Image1 lies behind this point in both layouts, so a click passing through the label
    // would reach no handler either.
    board->Window().Click({label.Left + 2, label.Top + 2});
    EXPECT_EQ(board->Label->Caption(), shown);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, NoClick, testing::Values(EditionId::A, EditionId::B),
                         [](const auto& test) { return std::string(Name(test.param)); });

TEST(LabelWidth, FollowsItsText) {
    auto board = MakeBoard(EditionId::B);
    board->ClickCentreOf(4);
    const int longer = board->Label->Width();
    board->ClickCentreOf(2);
    EXPECT_EQ(board->Label->Caption(), TString(u8"Полити квіти"));
    // The second text has 12 characters against 19, so the label must shrink and not merely grow.
    EXPECT_LT(board->Label->Width(), longer);
}

TEST(LabelCaption, ChangeRepaintsTheUnionOfOldAndNewRectanglesAndSameTextNothing) {
    auto board = MakeBoard(EditionId::B);
    board->ClickCentreOf(4);
    const TRect wide = board->Label->BoundsRect();
    board->Label->SetCaption(u8"Полити квіти");
    // The old rectangle has to be included so that the end of the longer text is erased.
    EXPECT_EQ(board->Window().PendingDamage(), wide.Union(board->Label->BoundsRect()));
    // Painting clears the pending damage; without it the last check would still see the earlier
    // change.
    board->Window().PaintPending();
    board->Label->SetCaption(u8"Полити квіти");
    EXPECT_EQ(board->Window().PendingDamage(), TRect{});
}

} // namespace

namespace {

TEST(LabelCaption, TakesItsLibrarysStringTypeWhateverItIsGiven) {
    for (const EditionId edition : {EditionId::A, EditionId::B}) {
        auto board = MakeBoard(edition);
        const TStringType own = edition == EditionId::A ? TStringType::Utf16 : TStringType::Utf8;
        // One UTF-16 and one UTF-8 string, so in each edition one of them needs converting.
        for (const TString& given : {TString(u"Полити"), TString(u8"Обід")}) {
            board->Label->SetCaption(given);
            // Equality compares the text across string types, so the type is checked on its own.
            EXPECT_EQ(board->Label->Caption(), given) << Name(edition);
            EXPECT_EQ(board->Label->Caption().Type(), own) << Name(edition);
        }
        EXPECT_EQ(board->Form->Caption().Type(), own) << Name(edition);
    }
}

} // namespace
