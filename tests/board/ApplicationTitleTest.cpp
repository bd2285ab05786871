// The title an application has when it sets none, from its executable's path.

#include "toolkit/controls/LibraryProfile.h"

#include <gtest/gtest.h>

namespace {

struct TitleCase {
    const char* Name;
    const TLibraryProfile* Profile;
    const char* Path;
    const char* Title;
};

const TitleCase TitleCases[] = {
    // Edition A's library: up to the first ".", all but the first character in lower case.
    {"A_LowerCase", &LibraryProfileA, "C:\\Programs\\fridgeboard-a.exe", "fridgeboard-a"},
    {"A_UpperCase", &LibraryProfileA, "C:\\Programs\\FRIDGEBOARD-A.EXE", "Fridgeboard-a"},
    {"A_UnixPath", &LibraryProfileA, "/usr/bin/fridgeboard-a", "fridgeboard-a"},
    {"A_TwoDots", &LibraryProfileA, "Z:/build/app/Fridgeboard.test.exe", "Fridgeboard"},
    {"A_Cyrillic", &LibraryProfileA, "C:\\Програми\\НАГАДУВАННЯ.exe", "Нагадування"},
    {"A_DotFirst", &LibraryProfileA, "C:\\Programs\\.hidden.exe", ""},
    {"A_EmptyPath", &LibraryProfileA, "", ""},
    // Edition B's library: the file name without its extension, as it is.
    {"B_TwoDots", &LibraryProfileB, "C:\\Programs\\Fridgeboard-B.test.exe", "Fridgeboard-B.test"},
    {"B_UnixPath", &LibraryProfileB, "/usr/bin/fridgeboard-b", "fridgeboard-b"},
};

void PrintTo(const TitleCase& c, std::ostream* out) {
    *out << c.Profile->Name << " " << c.Path;
}

class ApplicationTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitle, ComesFromTheExecutablesFileName) {
    EXPECT_EQ(DefaultApplicationTitle(*GetParam().Profile, GetParam().Path), GetParam().Title);
}

INSTANTIATE_TEST_SUITE_P(BothLibraries, ApplicationTitle, testing::ValuesIn(TitleCases),
                         [](const auto& test) { return std::string(test.param.Name); });

} // namespace
