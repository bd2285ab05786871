/*
 * Checks how ParseXftDpi turns a resource text into a whole DPI number, or into nothing when the
 * entry is absent, malformed or out of range. A table of short texts covers the accepted forms and
 * the refusals, and a last test feeds in a long run of mixed bytes.
 */
#include "toolkit/platform/x11/XftDpi.h"

#include <gtest/gtest.h>

namespace {

using Platform::X11::ParseXftDpi;

struct DpiCase {
    const char* Resources;
    // An empty optional means the text must be refused, not replaced by a default number.
    std::optional<int> Expected;
    const char* Why;
};

// Resource texts as desktop settings tools write them (xrdb output, one "name:\tvalue" a line).
const DpiCase Cases[] = {
    {"Xft.dpi:\t144\n", 144, "the usual form"},
    {"Xft.antialias:\t1\nXft.dpi:\t120\nXft.hinting:\t1\n", 120, "among other Xft entries"},
    {"Xft.dpi: 96.6\n", 97, "fractional values round to the nearest"},
    {"*dpi:\t192\n", 192, "a loose binding matches as X resources do"},
    {"Xft.dpi:  144  \n", 144, "blanks around the value"},
    {"", std::nullopt, "no resources at all"},
    {"Xft.antialias:\t1\n", std::nullopt, "no dpi entry"},
    {"Xft.dpi:\tlarge\n", std::nullopt, "not a number"},
    {"Xft.dpi:\t144dpi\n", std::nullopt, "trailing junk"},
    {"Xft.dpi:\t0\n", std::nullopt, "zero would divide layouts by nothing"},
    {"Xft.dpi:\t-96\n", std::nullopt, "negative"},
    {"Xft.dpi:\t96000\n", std::nullopt, "absurdly large: would scale a window past memory"},
    {"Xft.dpi:\tnan\n", std::nullopt, "not finite"},
    {"Xft.dpi:\n", std::nullopt, "empty value"},
    {"Xft.dpi\t144\n", std::nullopt, "no colon: not a resource line"},
};

TEST(XftDpi, ReadsTheDpiEntryOrNothing) {
    for (const DpiCase& c : Cases)
        EXPECT_EQ(ParseXftDpi(c.Resources), c.Expected) << c.Why << ": " << c.Resources;
}

TEST(XftDpi, SurvivesArbitraryBytes) {
    std::string junk;
    // As 131 is odd, the sequence visits all 256 byte values before it repeats, so line breaks,
    // NULs and bytes above 127 are all among the input.
    for (int i = 0; i < 4096; ++i)
        junk += static_cast<char>((i * 131 + 7) % 256);
    EXPECT_EQ(ParseXftDpi(junk), std::nullopt);
}

} // namespace
