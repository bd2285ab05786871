#include "tests/graphics/JpegFiles.h"
#include "toolkit/platform/Platform.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// On Windows a module's table stays empty: the executable's resource section answers.
const TResourceModule NoTable{};

TEST(ModuleResources, FindsRcdataOfTheExecutableByName) {
    const auto bytes = Platform::FindResourceBytes(NoTable, "GREYJPEG");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::vector(bytes->begin(), bytes->end()), JpegFiles::Fixture("grey.jpg"));
}

TEST(ModuleResources, NamesCompareWithoutCaseAsWindowsDoes) {
    EXPECT_TRUE(Platform::FindResourceBytes(NoTable, "GreyJpeg"));
}

TEST(ModuleResources, FindsNothingMissingOrOfAnotherType) {
    EXPECT_FALSE(Platform::FindResourceBytes(NoTable, "TFORM1"));
    EXPECT_FALSE(Platform::FindResourceBytes(NoTable, "PROBEICON")); // an icon, not RCDATA
    EXPECT_FALSE(Platform::FindResourceBytes(NoTable, ""));
}

} // namespace
