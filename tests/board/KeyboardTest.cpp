// The board from the keyboard: the focus moving over the five pictures, Enter and Space clicking
// the focused one, and the focus cue drawn only once a key was pressed in a window that has the
// keyboard focus.

#include "tests/board/BoardFixture.h"

#include <string>
#include <vector>

namespace {

using Platform::Key;

std::vector<std::uint32_t> PixelsOf(const Raster::Bitmap& surface, const TRect& rect) {
    std::vector<std::uint32_t> pixels;
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x)
            pixels.push_back(surface.Pixel(x, y));
    return pixels;
}

// The number of the picture that has the focus: 2..6, or 0 for none.
int Focused(const Board& board) {
    for (int number = 1; number <= 6; ++number)
        if (board.Form->FocusedControl() == board.Image(number)) return number;
    return 0;
}

struct MoveCase {
    const char* Name;
    Key Pressed;
    bool Shift;
    std::vector<int> Visited;
};

const MoveCase Moves[] = {
    {"Tab", Key::Tab, false, {2, 3, 4, 5, 6, 2, 3}},
    {"ShiftTab", Key::Tab, true, {6, 5, 4, 3, 2, 6, 5}},
    {"Right", Key::Right, false, {2, 3, 4, 5, 6, 2, 3}},
    {"Down", Key::Down, false, {2, 3, 4, 5, 6, 2, 3}},
    {"Left", Key::Left, false, {6, 5, 4, 3, 2, 6, 5}},
    {"Up", Key::Up, false, {6, 5, 4, 3, 2, 6, 5}},
};

class FocusMove : public testing::TestWithParam<std::tuple<EditionId, MoveCase>> {};

// From nothing focused, in creation order and round, and held keys repeating the move.
TEST_P(FocusMove, VisitsThePicturesInCreationOrderAndWraps) {
    const auto& [edition, move] = GetParam();
    auto board = MakeBoard(edition);
    EXPECT_EQ(Focused(*board), 0);
    std::vector<int> visited;
    for (std::size_t i = 0; i < move.Visited.size(); ++i) {
        board->Window().TypeKey(move.Pressed, move.Shift);
        visited.push_back(Focused(*board));
    }
    EXPECT_EQ(visited, move.Visited);
    // Held, the key repeats: each repeat moves on.
    auto held = MakeBoard(edition);
    for (int i = 0; i < 3; ++i)
        held->Window().PressKey(move.Pressed, move.Shift);
    held->Window().ReleaseKey(move.Pressed);
    EXPECT_EQ(Focused(*held), move.Visited[2]);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, FocusMove,
                         testing::Combine(testing::Values(EditionId::A, EditionId::B),
                                          testing::ValuesIn(Moves)),
                         [](const auto& test) {
                             return std::string(Name(std::get<0>(test.param))) + "_" +
                                    std::get<1>(test.param).Name;
                         });

class Keyboard : public testing::TestWithParam<EditionId> {};

// Enter on its press, Space on its release: the text a click on the same picture shows.
TEST_P(Keyboard, EnterAndSpaceGiveEachPicturesText) {
    auto clicked = MakeBoard(GetParam());
    auto keyed = MakeBoard(GetParam());
    for (int number = 2; number <= 6; ++number) {
        clicked->ClickCentreOf(number);
        const TString text = clicked->Label->Caption();
        keyed->Window().TypeKey(Key::Tab);
        ASSERT_EQ(Focused(*keyed), number);
        keyed->Label->SetCaption(u"");
        keyed->Window().PressKey(Key::Enter);
        EXPECT_EQ(keyed->Label->Caption(), text) << "Enter on Image" << number;
        keyed->Window().ReleaseKey(Key::Enter);
        keyed->Label->SetCaption(u"");
        keyed->Window().PressKey(Key::Space);
        EXPECT_EQ(keyed->Label->Caption(), TString(u"")) << "Space acts on its release";
        keyed->Window().ReleaseKey(Key::Space);
        EXPECT_EQ(keyed->Label->Caption(), text) << "Space on Image" << number;
    }
}

TEST_P(Keyboard, HeldEnterOrSpaceActsOnce) {
    auto board = MakeBoard(GetParam());
    board->Window().TypeKey(Key::Tab);
    board->Window().PressKey(Key::Enter);
    EXPECT_FALSE(board->Label->Caption().IsEmpty());
    board->Label->SetCaption(u"");
    board->Window().PressKey(Key::Enter); // the system's repeats
    board->Window().PressKey(Key::Enter);
    board->Window().ReleaseKey(Key::Enter);
    EXPECT_TRUE(board->Label->Caption().IsEmpty());
    for (int i = 0; i < 3; ++i)
        board->Window().PressKey(Key::Space);
    board->Window().ReleaseKey(Key::Space);
    EXPECT_FALSE(board->Label->Caption().IsEmpty());
    board->Label->SetCaption(u"");
    board->Window().ReleaseKey(Key::Space); // a release without its press
    EXPECT_TRUE(board->Label->Caption().IsEmpty());
}

// A Space released after the focus moved on, or after the window lost the focus, clicks nothing;
// Enter with nothing focused does nothing.
TEST_P(Keyboard, SpaceReleasedElsewhereAndKeysWithoutFocusDoNothing) {
    auto board = MakeBoard(GetParam());
    const TString before = board->Label->Caption();
    board->Window().TypeKey(Key::Enter);
    board->Window().TypeKey(Key::Space);
    EXPECT_EQ(board->Label->Caption(), before);
    board->Window().TypeKey(Key::Tab);
    board->Window().PressKey(Key::Space);
    board->Window().TypeKey(Key::Tab);
    board->Window().ReleaseKey(Key::Space);
    EXPECT_EQ(board->Label->Caption(), before);
    board->Window().PressKey(Key::Space);
    board->Window().SetKeyboardFocus(false);
    board->Window().SetKeyboardFocus(true);
    board->Window().ReleaseKey(Key::Space);
    EXPECT_EQ(board->Label->Caption(), before);
}

// The cue: nothing before the first key, even on a picture a click focused; then the dotted
// rectangle just inside the picture, hidden while the window lacks the keyboard focus.
TEST_P(Keyboard, CueShowsAfterTheFirstKeyWhileTheWindowHasTheFocus) {
    auto board = MakeBoard(GetParam());
    auto untouched = MakeBoard(GetParam());
    const Raster::Bitmap& surface = board->Window().Surface();
    const TRect whole = surface.Bounds();
    board->ClickCentreOf(4);
    untouched->ClickCentreOf(4);
    EXPECT_EQ(Focused(*board), 4);
    EXPECT_FALSE(board->Form->CuesShown());
    EXPECT_EQ(PixelsOf(surface, whole), PixelsOf(untouched->Window().Surface(), whole));

    const TRect r = board->Image(5)->BoundsRect();
    const auto plain = PixelsOf(surface, r);
    board->Window().TypeKey(Key::Tab);
    EXPECT_TRUE(board->Form->CuesShown());
    EXPECT_EQ(Focused(*board), 5);
    const auto cued = PixelsOf(surface, r);
    // Every other pixel of the rectangle's edge, the top-left one first, and nothing inside.
    int inverted = 0;
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) {
            const std::size_t i = static_cast<std::size_t>(y * r.Width() + x);
            const bool edge = x == 0 || y == 0 || x == r.Width() - 1 || y == r.Height() - 1;
            const std::uint32_t expected =
                edge && (x + y) % 2 == 0 ? plain[i] ^ 0x00FFFFFFu : plain[i];
            inverted += cued[i] != plain[i];
            ASSERT_EQ(cued[i], expected) << x << "," << y;
        }
    EXPECT_GT(inverted, r.Width());
    // The picture Tab left shows no cue.
    const TRect left = board->Image(4)->BoundsRect();
    EXPECT_EQ(PixelsOf(surface, left), PixelsOf(untouched->Window().Surface(), left));

    board->Window().SetKeyboardFocus(false);
    EXPECT_EQ(PixelsOf(surface, r), plain);
    board->Window().SetKeyboardFocus(true);
    EXPECT_EQ(PixelsOf(surface, r), cued);
    // A click moves the cue, now that cues show.
    board->ClickCentreOf(2);
    EXPECT_EQ(PixelsOf(surface, r), plain);
    EXPECT_NE(PixelsOf(surface, board->Image(2)->BoundsRect()),
              PixelsOf(untouched->Window().Surface(), board->Image(2)->BoundsRect()));
}

// A mouse-only run asks for no repaint beyond the label's, however many pictures it focuses.
TEST_P(Keyboard, ClicksFocusWithoutRepaintingTheCue) {
    auto board = MakeBoard(GetParam());
    board->ClickCentreOf(3);
    board->Window().PaintPending();
    const int invalidations = board->Window().Invalidations();
    board->ClickCentreOf(3);
    EXPECT_EQ(board->Window().Invalidations(), invalidations);
    EXPECT_EQ(Focused(*board), 3);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, Keyboard, testing::Values(EditionId::A, EditionId::B),
                         [](const auto& test) { return std::string(Name(test.param)); });

// Edition A scales the cue with its DPI: 2 pixels wide at 192.
TEST(KeyboardCue, ScalesWithEditionAsDpi) {
    for (const int dpi : {96, 192}) {
        auto board = MakeBoard(EditionId::A, dpi);
        const TRect r = board->Image(2)->BoundsRect();
        const auto plain = PixelsOf(board->Window().Surface(), r);
        board->Window().TypeKey(Key::Tab);
        const Raster::Bitmap& surface = board->Window().Surface();
        const auto at = [&](int x, int y) {
            return surface.Pixel(r.Left + x, r.Top + y) !=
                   plain[static_cast<std::size_t>(y * r.Width() + x)];
        };
        EXPECT_TRUE(at(0, 0)) << dpi;
        EXPECT_FALSE(at(1, 0)) << dpi;
        EXPECT_EQ(at(1, 1), dpi == 192) << dpi;
        EXPECT_FALSE(at(2, 2)) << dpi;
        EXPECT_EQ(at(r.Width() - 2, r.Height() - 2),
                  dpi == 192 && (r.Width() + r.Height()) % 2 == 0)
            << dpi;
    }
}

} // namespace
