// Value kinds and record flags that no real stream in the interop folder has, in streams made
// by hand: each reads, prints as the text form shows it, and compiles back to the same bytes.

#include "StreamTestSupport.h"
#include "toolkit/converter/BinaryWriter.h"
#include "toolkit/converter/TextParser.h"
#include "toolkit/converter/TextWriter.h"
#include "toolkit/streaming/BinaryReader.h"

#include <bit>
#include <gtest/gtest.h>

namespace {

using namespace Converter;
using namespace StreamTest;

// Starts a value with its one-byte kind; the other builders append the payload to it.
Bytes Tag(ValueKind kind) {
    return Bytes{static_cast<std::uint8_t>(kind)};
}

// The mantissa goes before the sign and exponent word, the reverse of how the number is usually
// written down.
Bytes Extended(std::uint64_t mantissa, std::uint16_t signAndExponent) {
    return Tag(ValueKind::Extended).U64(mantissa).U16(signAndExponent);
}

// The 32-bit count in front is of UTF-16 units, not bytes, so a surrogate pair would count as two.
Bytes Wide(ValueKind kind, std::u16string_view units) {
    Bytes bytes = Tag(kind);
    bytes.U32(static_cast<std::uint32_t>(units.size()));
    // Units are copied without any check of pairing, which lets a row put a lone 0xD800 into the
    // stream.
    for (char16_t unit : units)
        bytes.U16(unit);
    return bytes;
}

// Here the 32-bit count is of bytes: "caf\xC3\xA9" counts as 5 although it shows four characters.
Bytes Long(ValueKind kind, std::string_view text) {
    return Tag(kind).U32(static_cast<std::uint32_t>(text.size())).Raw(text);
}

// One value in one dialect. The dialect belongs to the row because the same tag can mean different
// things: Kind21 holds an eight-byte double in dialect A and a counted UTF-16 string in dialect B.
struct ValueCase {
    const char* Name;
    Dialect Language;
    // In NestedListA, for example, 1 opens a list, 2 1 is the integer 1, the next 1 opens an inner
    // list, 6 1 'a' is a one-character string, and the two zeros close the inner and then the
    // outer list.
    Bytes Value;      // tag and payload of property P
    std::string Text; // how "P = ..." shows it, from the "= " to the line end
};

// GoogleTest prints a parameter through this operator, so a failure shows the row's name instead
// of a dump of its contents.
std::ostream& operator<<(std::ostream& out, const ValueCase& c) {
    return out << c.Name;
}

class HandMadeValueTest : public ::testing::TestWithParam<ValueCase> {};

// Takes the bytes through reader, text writer, parser and binary writer, all in the row's dialect.
// The text is checked halfway, so an error that the writer and the parser share cannot cancel
// itself out unseen.
TEST_P(HandMadeValueTest, ReadsPrintsAndCompilesBack) {
    const ValueCase& c = GetParam();
    Bytes stream = OnePropertyStream("P", c.Value);
    auto tree = ReadStream(stream.View(), c.Language);
    // Ends the case here with the reader's message, since the lines below use the tree.
    ASSERT_TRUE(tree) << tree.Error().Message();
    std::string text = FormatText(tree.Value(), c.Language);
    // The space after the equals sign is part of every line, so a value that starts on the next
    // line, such as LongStringA, leaves that space at the line end.
    std::string expected = "object Form1: TForm1\n  P = " + c.Text + "\nend\n";
    EXPECT_EQ(text, expected);
    auto again = ParseText(text, "hand-made", c.Language);
    ASSERT_TRUE(again) << again.Error().Message();
    // Equal bytes mean that the text also kept the kind of the value: 'hi' without its w would not
    // say that it was a wide string.
    EXPECT_EQ(WriteStream(again.Value(), c.Language), stream.Data());
}

// As long as one line of a broken string. Four of these and "yz" make 258 characters, more than a
// one-byte length can count.
const std::string Sixty4(64, 'x');
// 64 characters of two bytes each.
const std::string Cyrillic64 = [] {
    std::string text;
    // The string constructor can repeat only a single char, and this letter takes two. Its 128
    // bytes stay on one line in LongUtf8StringA, which shows that lines are broken by characters,
    // not bytes.
    for (int i = 0; i < 64; ++i)
        text += "\xD1\x83";
    return text;
}();

const std::string Cyrillic64Codes = [] {
    std::string text;
    for (int i = 0; i < 64; ++i)
        text += "#1091";
    return text;
}();

INSTANTIATE_TEST_SUITE_P(
    Kinds, HandMadeValueTest,
    ::testing::Values(
        ValueCase{"WideBeyondLatin1", Dialect::A, Wide(ValueKind::WString, u"\u0422\u0443\u0442"),
                  "#1058#1091#1090w"},
        ValueCase{"WideAsciiNeedsSuffixA", Dialect::A, Wide(ValueKind::WString, u"hi"), "'hi'w"},
        ValueCase{"WideLatin1NeedsSuffixA", Dialect::A, Wide(ValueKind::WString, u"caf\u00E9"),
                  "'caf'#233w"},
        ValueCase{"WideB", Dialect::B, Wide(ValueKind::WString, u"\u0422i"), "#1058'i'w"},
        ValueCase{"LoneSurrogateSurvives", Dialect::B, Wide(ValueKind::WString, u"a\xD800"),
                  "'a'#55296w"},
        // Dialect A's designer codes characters beyond ASCII, beyond U+FFFF as a surrogate pair.
        ValueCase{"Utf8StringA", Dialect::A, Long(ValueKind::Utf8String, "caf\xC3\xA9"),
                  "'caf'#233"},
        ValueCase{"AstralUtf8StringA", Dialect::A,
                  Long(ValueKind::Utf8String, "\xF0\x9F\x91\x80 look"), "#55357#56384' look'"},
        ValueCase{"AsciiUtf8StringNeedsSuffixA", Dialect::A, Long(ValueKind::Utf8String, "cafe"),
                  "'cafe'u8"},
        ValueCase{"Utf8StringB", Dialect::B, Long(ValueKind::Utf8String, "caf\xC3\xA9"),
                  "'caf\xC3\xA9'u8"},
        ValueCase{"Utf8InStringB", Dialect::B, Tag(ValueKind::String).Short("caf\xC3\xA9"),
                  "'caf\xC3\xA9'"},
        ValueCase{"NotUtf8StaysRawB", Dialect::B,
                  Tag(ValueKind::String)
                      .Short("a\xFF"
                             "b"),
                  "'a\xFF"
                  "b'"},
        // Legacy 8-bit bytes stay raw, as the designer saved them in its code page; only where
        // the raw bytes would read as UTF-8 does the string need its suffix.
        ValueCase{"Latin1ByteA", Dialect::A, Tag(ValueKind::String).Short("caf\xE9"), "'caf\xE9'"},
        ValueCase{"Cp1251BytesA", Dialect::A,
                  Tag(ValueKind::String).Short("\xC2\xE0\xEB\xFE\xF2\xE0"),
                  "'\xC2\xE0\xEB\xFE\xF2\xE0'"},
        ValueCase{"Utf8BytesIn8BitStringA", Dialect::A, Tag(ValueKind::String).Short("caf\xC3\xA9"),
                  "'caf\xC3\xA9'b"},
        // One legacy string makes the whole text legacy: the next one's bytes are not read as
        // UTF-8 even where they could be, and a UTF-8 string there carries its suffix.
        ValueCase{"OneDecisionPerTextA", Dialect::A,
                  Bytes{1}
                      .Append(Tag(ValueKind::String).Short("\xE9"))
                      .Append(Tag(ValueKind::String).Short("\xD0\xA1\xD0\xB4"))
                      .Append(Long(ValueKind::Utf8String, "\xD0\xA2"))
                      .Byte(0),
                  "(\n    '\xE9'\n    '\xD0\xA1\xD0\xB4'\n    #1058u8)"},
        ValueCase{"QuoteA", Dialect::A, Tag(ValueKind::String).Short("it's"), "'it'#39's'"},
        ValueCase{"QuoteB", Dialect::B, Tag(ValueKind::String).Short("it's"), "'it''s'"},
        ValueCase{"LineBreak", Dialect::B, Tag(ValueKind::String).Short("a\r\nb"), "'a'#13#10'b'"},
        ValueCase{"EmptyString", Dialect::A, Tag(ValueKind::String).Short(""), "''"},
        ValueCase{"LongStringA", Dialect::A,
                  Long(ValueKind::LString, Sixty4 + Sixty4 + Sixty4 + Sixty4 + "yz"),
                  "\n    '" + Sixty4 + "' +\n    '" + Sixty4 + "' +\n    '" + Sixty4 +
                      "' +\n    '" + Sixty4 + "' +\n    'yz'"},
        ValueCase{"LongStringB", Dialect::B,
                  Long(ValueKind::LString, Sixty4 + Sixty4 + Sixty4 + Sixty4 + "yz"),
                  "'" + Sixty4 + "'\n    +'" + Sixty4 + "'\n    +'" + Sixty4 + "'\n    +'" +
                      Sixty4 + "'\n    +'yz'"},
        ValueCase{"LongUtf8StringA", Dialect::A,
                  Long(ValueKind::Utf8String, Cyrillic64 + "\xD0\xA2"),
                  "\n    " + Cyrillic64Codes + " +\n    #1058"},
        ValueCase{"Int64", Dialect::A, Tag(ValueKind::Int64).U64(5000000000ull), "5000000000"},
        ValueCase{"NegativeInt64", Dialect::B,
                  Tag(ValueKind::Int64).U64(static_cast<std::uint64_t>(-5000000000ll)),
                  "-5000000000"},
        ValueCase{"Int64Minimum", Dialect::A, Tag(ValueKind::Int64).U64(1ull << 63),
                  "-9223372036854775808"},
        ValueCase{"QWordB", Dialect::B, Tag(ValueKind::QWord).U64(~0ull), "18446744073709551615"},
        ValueCase{"Single", Dialect::A, Tag(ValueKind::Single).U32(0x3FC00000u), "1.5s"},
        ValueCase{"Currency", Dialect::A, Tag(ValueKind::Currency).U64(12345), "12345c"},
        ValueCase{"Date", Dialect::B,
                  Tag(ValueKind::Date).U64(std::bit_cast<std::uint64_t>(45000.5)), "45000.5d"},
        ValueCase{"DoubleA", Dialect::A,
                  Tag(ValueKind::Kind21).U64(std::bit_cast<std::uint64_t>(2.5)), "2.5r"},
        ValueCase{"Utf16StringB", Dialect::B, Wide(ValueKind::Kind21, u"hi"), "'hi'u16"},
        ValueCase{"Nil", Dialect::A, Tag(ValueKind::Nil), "nil"},
        ValueCase{"OneA", Dialect::A, Extended(1ull << 63, 0x3FFF), "1.000000000000000000"},
        ValueCase{"HundredB", Dialect::B, Extended(0xC8ull << 56, 0x4005), "100.0"},
        // The nearest 80-bit value to 0.1 is not a widened double: dialect B's short text
        // would read as one, so it needs 21 digits.
        ValueCase{"TenthA", Dialect::A, Extended(0xCCCCCCCCCCCCCCCDull, 0x3FFB),
                  "0.100000000000000000"},
        ValueCase{"TenthB", Dialect::B, Extended(0xCCCCCCCCCCCCCCCDull, 0x3FFB),
                  "0.100000000000000000001"},
        ValueCase{"WidenedDoubleTenthB", Dialect::B, Extended(0xCCCCCCCCCCCCD000ull, 0x3FFB),
                  "0.1"},
        ValueCase{"ThirdA", Dialect::A, Extended(0xAAAAAAAAAAAAAAABull, 0x3FFD),
                  "0.33333333333333333334"},
        ValueCase{"NegativeZeroA", Dialect::A, Extended(0, 0x8000), "-0.000000000000000000"},
        ValueCase{"NegativeZeroB", Dialect::B, Extended(0, 0x8000), "-0.0"},
        ValueCase{"SmallestSubnormal", Dialect::B, Extended(1, 0), "4E-4951"},
        ValueCase{"Largest", Dialect::A, Extended(~0ull, 0x7FFE), "1.189731495357231765E+4932"},
        ValueCase{"Infinity", Dialect::A, Extended(1ull << 63, 0x7FFF), "INF"},
        ValueCase{"NegativeInfinity", Dialect::B, Extended(1ull << 63, 0xFFFF), "-INF"},
        ValueCase{"NaN", Dialect::A, Extended(3ull << 62, 0x7FFF), "NAN"},
        ValueCase{"EmptyListA", Dialect::A, Bytes{1, 0}, "()"},
        ValueCase{"EmptyListB", Dialect::B, Bytes{1, 0}, "(\n  )"},
        ValueCase{"EmptyBinaryA", Dialect::A, Tag(ValueKind::Binary).U32(0), "{}"},
        ValueCase{"EmptyBinaryB", Dialect::B, Tag(ValueKind::Binary).U32(0), "{\n  }"},
        ValueCase{"EmptyCollection", Dialect::B, Bytes{14, 0}, "<>"},
        ValueCase{"OrderedItemA", Dialect::A,
                  Bytes{14, 2, 3, 1}.Short("Width").Append({2, 50, 0, 0}),
                  "<\n    item [3]\n      Width = 50\n    end>"},
        ValueCase{"OrderedItemsB", Dialect::B,
                  Bytes{14, 2, 3, 1}.Short("Width").Append({2, 50, 0, 2, 4, 1, 0, 0}),
                  "<  \n    item[3]\n      Width = 50\n    end  \n    item[4]\n    end>"},
        ValueCase{"NestedListA", Dialect::A, Bytes{1, 2, 1, 1, 6, 1, 'a', 0, 0},
                  "(\n    1\n    (\n      'a'))"},
        ValueCase{"SetOfNumbers", Dialect::A, Tag(ValueKind::Set).Short("0").Short("3").Byte(0),
                  "[0, 3]"}),
    CaseName());

// No dialect here, unlike in ValueCase: both dialects must give the same text and the same bytes
// for a row.
struct RecordCase {
    const char* Name;
    Bytes Stream;
    std::string Text;
};

// Keeps failure output to the row's name, as for ValueCase.
std::ostream& operator<<(std::ostream& out, const RecordCase& c) {
    return out << c.Name;
}

class HandMadeRecordTest : public ::testing::TestWithParam<RecordCase> {};

// The same round trip as for single values, but over a whole stream given by the row, so the
// record header is what varies.
TEST_P(HandMadeRecordTest, FlagsShowInTheHeaderAndCompileBack) {
    const RecordCase& c = GetParam();
    // Each dialect starts again from the original bytes, so neither run depends on the other's
    // result.
    for (Dialect dialect : {Dialect::A, Dialect::B}) {
        auto tree = ReadStream(c.Stream.View(), dialect);
        ASSERT_TRUE(tree) << tree.Error().Message();
        std::string text = FormatText(tree.Value(), dialect);
        EXPECT_EQ(text, c.Text);
        auto again = ParseText(text, "hand-made", dialect);
        ASSERT_TRUE(again) << again.Error().Message();
        EXPECT_EQ(WriteStream(again.Value(), dialect), c.Stream.Data());
    }
}

Bytes Root(std::uint8_t prefix) {
    Bytes bytes;
    bytes.Raw("TPF0");
    // Zero stands for a record without a prefix; writing it would put a stray byte where the class
    // name is expected.
    if (prefix != 0) bytes.Byte(prefix);
    return bytes;
}

// The low bits of the prefix are flags: 0xF1 is inherited, 0xF4 inline and 0xF2 a child position,
// and 0xF3 joins the first and the last. The position follows as a tagged integer, 2 3 for [3],
// while 300 needs tag 3 and 16 bits. After a child's names, the three zeros end its properties,
// its children and then the root's children. An empty name drops out of the header together with
// its colon.
INSTANTIATE_TEST_SUITE_P(
    Flags, HandMadeRecordTest,
    ::testing::Values(
        RecordCase{"Inherited", Root(0xF1).Short("TForm2").Short("Form2").Append({0, 0}),
                   "inherited Form2: TForm2\nend\n"},
        RecordCase{"Inline", Root(0xF4).Short("TFrame1").Short("Frame1").Append({0, 0}),
                   "inline Frame1: TFrame1\nend\n"},
        RecordCase{"ChildPosition",
                   Root(0)
                       .Short("TForm1")
                       .Short("Form1")
                       .Byte(0)
                       .Append({0xF2, 2, 3})
                       .Short("TButton")
                       .Short("Button1")
                       .Append({0, 0, 0}),
                   "object Form1: TForm1\n  object Button1: TButton [3]\n  end\nend\n"},
        RecordCase{"InheritedAtWidePosition",
                   Root(0)
                       .Short("TForm1")
                       .Short("Form1")
                       .Byte(0)
                       .Append({0xF3, 3})
                       .U16(300)
                       .Short("TButton")
                       .Short("")
                       .Append({0, 0, 0}),
                   "object Form1: TForm1\n  inherited TButton [300]\n  end\nend\n"}),
    CaseName());

} // namespace
