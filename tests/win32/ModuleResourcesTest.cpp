#include "tests/graphics/JpegFiles.h"
#include "toolkit/platform/Resources.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// On Windows a module's table stays empty: the executable's resource section answers.
const TResourceModule NoTable{};

TEST(ModuleResources, FindsRcdataOfTheExecutableByName) {
    const auto bytes = FindResourceBytes(NoTable, "GREYJPEG");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::vector(bytes->begin(), bytes->end()), JpegFiles::Fixture("grey.jpg"));
}

TEST(ModuleResources, NamesCompareWithoutCaseAsWindowsDoes) {
    EXPECT_TRUE(FindResourceBytes(NoTable, "GreyJpeg"));
}

TEST(ModuleResources, FindsNothingMissingOrOfAnotherType) {
    EXPECT_FALSE(FindResourceBytes(NoTable, "TFORM1"));
    EXPECT_FALSE(FindResourceBytes(NoTable, "PROBEICON")); // an icon, not RCDATA
    EXPECT_FALSE(FindResourceBytes(NoTable, ""));
}

} // namespace
