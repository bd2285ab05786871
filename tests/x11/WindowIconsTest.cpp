#include "toolkit/platform/WindowIcons.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A blob as the build stores one: for each icon its width, height and pixels, little-endian.
std::vector<std::uint8_t> Blob(std::initializer_list<std::uint32_t> words) {
    std::vector<std::uint8_t> bytes;
    for (const std::uint32_t word : words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
    return bytes;
}

struct IconsCase {
    std::vector<std::uint8_t> Bytes;
    std::size_t WholeBytes;
    const char* Why;
};

TEST(WindowIcons, KeepsTheIconsThatAreWholeUpToTheFirstThatIsNot) {
    const std::uint32_t pixel = 0xFF123456;
    // A 1x1 icon takes 8 bytes of size and 4 of pixels, 12 in all; the 2x1 icon takes 8 + 8 = 16,
    // which makes 28 for both. Without its last byte only the first 12 still count.
    std::vector<std::uint8_t> cutShort = Blob({1, 1, pixel, 2, 1, pixel, pixel});
    cutShort.pop_back();
    const IconsCase cases[] = {
        {{}, 0, "no icons"},
        {Blob({1, 1, pixel, 2, 1, pixel, pixel}), 28, "two whole icons"},
        {cutShort, 12, "the second icon's pixels cut short"},
        {Blob({1, 1, pixel, 2}), 12, "the second icon's size cut short"},
        {Blob({0, 1, pixel, 1, 1, pixel}), 0, "no pixels wide, and nothing after it counts"},
        {Blob({1, 1, pixel, 2000, 1}), 12, "wider than any icon"},
        {Blob({1, 3, pixel}), 0, "fewer pixels than it claims"},
    };
    for (const IconsCase& c : cases)
        EXPECT_EQ(Platform::WholeWindowIcons(c.Bytes).size(), c.WholeBytes) << c.Why;
}

} // namespace
