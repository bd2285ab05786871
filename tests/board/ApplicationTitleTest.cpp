// The title an application has when it sets none, from its executable's path.

#include "toolkit/controls/LibraryProfile.h"

#include <gtest/gtest.h>

namespace {

struct TitleCase {
    const TLibraryProfile* Profile;
    const char* Path;
    const char* Title;
};

const TitleCase TitleCases[] = {
    // Edition A's library: up to the first ".", all but the first character in lower case.
    {&LibraryProfileA, "C:\\Programs\\fridgeboard-a.exe", "fridgeboard-a"},
    {&LibraryProfileA, "C:\\Programs\\FRIDGEBOARD-A.EXE", "Fridgeboard-a"},
    {&LibraryProfileA, "/usr/bin/fridgeboard-a", "fridgeboard-a"},
    {&LibraryProfileA, "Z:/build/app/Fridgeboard.test.exe", "Fridgeboard"},
    {&LibraryProfileA, "C:\\Програми\\НАГАДУВАННЯ.exe", "Нагадування"},
    {&LibraryProfileA, "C:\\Programs\\.hidden.exe", ""},
    {&LibraryProfileA, "", ""},
    // Edition B's library: the file name without its extension, as it is.
    {&LibraryProfileB, "C:\\Programs\\Fridgeboard-B.test.exe", "Fridgeboard-B.test"},
    {&LibraryProfileB, "/usr/bin/fridgeboard-b", "fridgeboard-b"},
};

void PrintTo(const TitleCase& c, std::ostream* out) {
    *out << c.Profile->Name << " " << c.Path;
}

class ApplicationTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitle, ComesFromTheExecutablesFileName) {
    EXPECT_EQ(DefaultApplicationTitle(*GetParam().Profile, GetParam().Path), GetParam().Title);
}

INSTANTIATE_TEST_SUITE_P(BothLibraries, ApplicationTitle, testing::ValuesIn(TitleCases));

} // namespace
