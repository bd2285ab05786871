// Runs in a process whose fontconfig configuration lists no font directory: the board opens
// without its text, and says why once, as its class library reports an error in the event loop.

#include "tests/board/BoardFixture.h"

#include <string>
#include <vector>

namespace {

TEST(NoFonts, TheLabelSaysOnceThatItHasNoFontAndTheBoardWorksOn) {
    for (EditionId edition : {EditionId::A, EditionId::B}) {
        SCOPED_TRACE(Name(edition));
        auto board = MakeBoard(edition);
        board->Window().PaintPending();
        board->ClickCentreOf(3);
        board->Window().ChangeDpi(192);
        board->ClickCentreOf(4);
        const std::vector<std::string>& errors = board->Backend->Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("Label1: no font to draw text with: ", 0), 0u) << errors[0];
        EXPECT_FALSE(board->Label->Caption().ToUtf8().empty());
    }
}

} // namespace
