/*
 * Checks conversion between UTF-8, UTF-16 and code points with a table of decoding cases for each
 * encoding and two direct tests. A table row pairs encoded input with the code points it must
 * give, and one parameterised body per encoding compares them. Malformed input is expected to
 * decode with replacement characters in place of the bad parts, so many rows pin how many come out
 * and where decoding resumes.
 */
#include "toolkit/objects/Unicode.h"

#include <gtest/gtest.h>

namespace {

using Unicode::FromUtf16;
using Unicode::FromUtf8;
using Unicode::ToUtf16;
using Unicode::ToUtf8;

struct Utf8Case {
    const char* Name;
    std::string Bytes;
    std::u32string CodePoints;
};

class Utf8Decoding : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, GivesCodePointsAndOneReplacementPerMaximalBadSubpart) {
    EXPECT_EQ(FromUtf8(GetParam().Bytes), GetParam().CodePoints);
}

// A string rather than a single char32_t, so that + joins replacements instead of adding numbers:
// R + R means two of them.
const std::u32string R(1, Unicode::ReplacementCharacter);

// A cut-off but valid prefix counts once: E2 82 at the end gives one replacement. ED A0 fails at
// its second byte, as ED allows only 80 to 9F there, so ED A0 80 gives three.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Decoding,
    testing::Values(
        Utf8Case{"Empty", "", U""}, Utf8Case{"Ascii", "Polyty 18", U"Polyty 18"},
        Utf8Case{"Ukrainian",
                 "\xD0\x9F\xD0\xBE\xD0\xBB\xD0\xB8\xD1\x82\xD0\xB8 \xD0\xBA\xD0\xB2\xD1\x96"
                 "\xD1\x82\xD0\xB8",
                 U"Полити квіти"},
        Utf8Case{"ThreeAndFourBytes", "\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u20AC\U0001F600"},
        Utf8Case{"LargestScalar", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        Utf8Case{"LoneContinuation", "a\x80z", U"a" + R + U"z"},
        Utf8Case{"InvalidLeadBytes", "\xC0\xC1\xF5\xFF", R + R + R + R},
        Utf8Case{"OverlongSlash", "\xC0\xAF", R + R},
        Utf8Case{"OverlongThreeByte", "\xE0\x80\xAF", R + R + R},
        Utf8Case{"EncodedSurrogate", "\xED\xA0\x80", R + R + R},
        Utf8Case{"PastU10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
        Utf8Case{"TruncatedAtEnd", "ab\xE2\x82", U"ab" + R},
        Utf8Case{"TruncatedBeforeAscii",
                 "\xD1"
                 "x",
                 R + U"x"},
        Utf8Case{"TruncatedThenValid", "\xF0\x9F\x98\xD1\x96", R + U"і"}),
    [](const auto& testCase) { return testCase.param.Name; });

struct Utf16Case {
    const char* Name;
    std::u16string Units;
    std::u32string CodePoints;
};

class Utf16Decoding : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16Decoding, GivesCodePointsAndReplacesLoneSurrogates) {
    EXPECT_EQ(FromUtf16(GetParam().Units), GetParam().CodePoints);
}

// DE00 D83D is the pair for U+1F600 in reverse, so neither unit finds its partner and each is
// replaced.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf16Decoding,
    testing::Values(Utf16Case{"Empty", u"", U""}, Utf16Case{"Bmp", u"Не забудь", U"Не забудь"},
                    Utf16Case{"SurrogatePair", u"\U0001F600!", U"\U0001F600!"},
                    Utf16Case{"LoneHigh", std::u16string{0xD83D, u'a'}, R + U"a"},
                    Utf16Case{"LoneLowFirst", std::u16string{0xDE00, 0xD83D}, R + R},
                    Utf16Case{"HighAtEnd", std::u16string{u'x', 0xD800}, U"x" + R}),
    [](const auto& testCase) { return testCase.param.Name; });

TEST(UtfConversion, Utf8AndUtf16RoundTripWellFormedText) {
    const std::string utf8 = "\xD0\x9D\xD0\xB5 \xD1\x96 18 \xE2\x82\xAC \xF0\x9F\x98\x80";
    EXPECT_EQ(ToUtf16(utf8), u"Не і 18 € \U0001F600");
    EXPECT_EQ(ToUtf8(ToUtf16(utf8)), utf8);
}

TEST(UtfConversion, MalformedInputComesOutAsReplacementCharacters) {
    // The literal is split because a hex escape takes in every hex digit after it, and b is one.
    EXPECT_EQ(ToUtf16("a\xFF"
                      "b"),
              u"a\uFFFDb");
    EXPECT_EQ(ToUtf8(std::u16string{u'a', 0xDC00, u'b'}), "a\xEF\xBF\xBD"
                                                          "b");
}

} // namespace
