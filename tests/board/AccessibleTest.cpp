// The board as assistive technology reads it: five push buttons named and described by the
// pictures they show, then the label, and the form telling the window when the label's text
// changes.

#include "tests/board/BoardFixture.h"

#include <string>

namespace {

// Each picture by its size, so a description that an edition gives the wrong slot shows.
struct PictureText {
    TSize Size;
    const char* Description;
};

const PictureText PictureTexts[] = {
    {{272, 260}, "Смайлик і рука в білій рукавичці з бантиком на вказівному пальці"},
    {{259, 283}, "Смайлик і жовта рука із синім бантиком на вказівному пальці"},
    {{142, 295}, "Рука із червоною ниткою на вказівному пальці"},
    {{236, 245}, "Жовто-помаранчева рука із зеленою ниткою на пальці"},
    {{190, 190}, "Зелена іконка з білою рукою й бантиком на пальці"},
};

std::string DescriptionOfPictureIn(TImage* image) {
    const TGraphic* graphic = image->GetPicture()->Graphic();
    const TSize size{graphic->Width(), graphic->Height()};
    for (const PictureText& picture : PictureTexts)
        if (picture.Size == size) return picture.Description;
    return "no picture of " + std::to_string(size.Width) + "x" + std::to_string(size.Height);
}

class Accessible : public testing::TestWithParam<EditionId> {};

TEST_P(Accessible, FiveNamedButtonsByTheirPicturesThenTheLabel) {
    const auto board = MakeBoard(GetParam());
    Platform::AccessibleTree& tree = board->Window().Accessible();
    ASSERT_EQ(tree.AccessibleChildCount(), 6);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("reminder " + std::to_string(i + 1));
        const auto node = tree.AccessibleChild(i);
        ASSERT_TRUE(node);
        TImage* image = board->Image(i + 2);
        EXPECT_EQ(node->Role, Platform::AccessibleRole::PushButton);
        EXPECT_EQ(node->Name, "Нагадування " + std::to_string(i + 1));
        EXPECT_EQ(node->Description, DescriptionOfPictureIn(image));
        EXPECT_EQ(node->Bounds, image->BoundsRect());
        EXPECT_TRUE(node->Visible && node->Enabled && node->Focusable && node->Clickable);
    }
    const auto label = tree.AccessibleChild(5);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Role, Platform::AccessibleRole::Label);
    // Edition A's label starts empty, so without a name; edition B's says "Label1".
    EXPECT_EQ(label->Name, GetParam() == EditionId::A ? "" : "Label1");
    EXPECT_EQ(label->Description, "");
    EXPECT_FALSE(label->Focusable || label->Clickable);
}

TEST_P(Accessible, AButtonsActionRunsItsHandlerAndTheLabelsNewNameIsTold) {
    const auto board = MakeBoard(GetParam());
    Platform::AccessibleTree& tree = board->Window().Accessible();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(tree.DoAccessibleAction(i));
        board->Window().PaintPending();
        EXPECT_EQ(tree.AccessibleChild(5)->Name, board->Label->Caption().ToUtf8());
        EXPECT_FALSE(board->Label->Caption().IsEmpty());
        ASSERT_FALSE(board->Window().AccessibleEvents().empty());
        EXPECT_EQ(board->Window().AccessibleEvents().back(), "name 5");
    }
    // The same text again changes nothing, so nothing is told.
    const std::size_t told = board->Window().AccessibleEvents().size();
    ASSERT_TRUE(tree.DoAccessibleAction(4));
    EXPECT_EQ(board->Window().AccessibleEvents().size(), told);
}

TEST_P(Accessible, TheFocusFollowsTheKeyboardAndIsTold) {
    const auto board = MakeBoard(GetParam());
    Platform::AccessibleTree& tree = board->Window().Accessible();
    board->Window().TypeKey(Platform::Key::Tab);
    board->Window().TypeKey(Platform::Key::Tab);
    board->Window().TypeKey(Platform::Key::Tab, true);
    EXPECT_EQ(board->Window().AccessibleEvents(),
              (std::vector<std::string>{"focus 0", "focus 1", "focus 0"}));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(tree.AccessibleChild(i)->Focused, i == 0) << i;
}

TEST_P(Accessible, AChildThatIsNotThereIsAnsweredAsMissing) {
    const auto board = MakeBoard(GetParam());
    Platform::AccessibleTree& tree = board->Window().Accessible();
    for (const int index : {-1, 6, 1000}) {
        EXPECT_FALSE(tree.AccessibleChild(index)) << index;
        EXPECT_FALSE(tree.DoAccessibleAction(index)) << index;
    }
    // The label has no action.
    EXPECT_FALSE(tree.DoAccessibleAction(5));
    EXPECT_TRUE(board->Window().AccessibleEvents().empty());
}

INSTANTIATE_TEST_SUITE_P(BothEditions, Accessible, testing::Values(EditionId::A, EditionId::B),
                         [](const auto& test) { return std::string(Name(test.param)); });

} // namespace
