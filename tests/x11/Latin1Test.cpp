/*
 * Runs a table of UTF-8 strings through Latin1FromUtf8 and expects either the Latin-1 bytes or,
 * for malformed or unrepresentable input, no value at all.
 */
#include "toolkit/platform/x11/Latin1.h"

#include <gtest/gtest.h>

namespace {

using Platform::X11::Latin1FromUtf8;

struct Latin1Case {
    std::string_view Utf8;
    std::optional<std::string> Expected;
    const char* Why;
};

// Some literals are split because a hex escape takes in every hex digit after it: \x9F followed
// directly by e would be read as one longer escape.
const Latin1Case Cases[] = {
    {"", "", "empty"},
    {"Fridge board 1", "Fridge board 1", "ASCII stays as it is"},
    {"Gr\xC3\xBC\xC3\x9F"
     "e \xC2\xA9",
     "Gr\xFC\xDF"
     "e \xA9",
     "two-byte characters up to U+00FF"},
    {"\xC3\xBF", "\xFF", "U+00FF, the last of Latin-1"},
    {"\xC4\x80", std::nullopt, "U+0100, the first past it"},
    {"\xD0\x92\xD1\x96\xD0\xBA\xD0\xBD\xD0\xBE", std::nullopt, "Cyrillic"},
    {"\xE2\x82\xAC", std::nullopt, "a three-byte character (the euro sign)"},
    {"\xC3", std::nullopt, "cut off after a lead byte"},
    {"\xC3"
     "A",
     std::nullopt, "a lead byte without its continuation"},
    {"\xC0\x80", std::nullopt, "an overlong encoding of NUL"},
    {"\x80", std::nullopt, "a lone continuation byte"},
};

TEST(Latin1, KeepsWhatLatin1CanHoldAndRefusesTheRest) {
    for (const Latin1Case& c : Cases)
        EXPECT_EQ(Latin1FromUtf8(c.Utf8), c.Expected) << c.Why;
}

} // namespace
