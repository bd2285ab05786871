// The text form: which kinds a text compiles to, its errors with line and column, and text that
// survives text -> binary -> text unchanged.

#include "StreamTestSupport.h"
#include "toolkit/converter/BinaryWriter.h"
#include "toolkit/converter/TextParser.h"
#include "toolkit/converter/TextWriter.h"
#include "toolkit/streaming/BinaryReader.h"
#include "toolkit/streaming/StreamLimits.h"

#include <bit>
#include <gtest/gtest.h>

namespace {

using namespace Converter;
using namespace StreamTest;

// Relies on the enum values being the tag bytes of the stream. Payload calls chain onto the
// result: Tag(ValueKind::Int8).Byte(127) gives the bytes 2 and 127.
Bytes Tag(ValueKind kind) {
    return Bytes{static_cast<std::uint8_t>(kind)};
}

struct CompileCase {
    const char* Name;
    Dialect Language;
    std::string Value; // the text after "P = "
    Bytes Expected;    // the value's bytes in the stream
};

std::ostream& operator<<(std::ostream& out, const CompileCase& c) {
    return out << c.Name;
}

class TextCompileTest : public ::testing::TestWithParam<CompileCase> {};

TEST_P(TextCompileTest, ChoosesTheLibrarysKind) {
    const CompileCase& c = GetParam();
    // Only the value varies between cases. Its text may begin with a line break, as in
    // PlusAtLineEnd, because a value may start on the line after the equals sign.
    std::string text = "object Form1: TForm1\n  P = " + c.Value + "\nend\n";
    auto tree = ParseText(text, "case.txt", c.Language);
    ASSERT_TRUE(tree) << tree.Error().Message();
    // Whole streams are compared, so the tag, the payload and the terminators behind them all have
    // to match. The text above names the same TForm1 and Form1 that OnePropertyStream writes.
    EXPECT_EQ(WriteStream(tree.Value(), c.Language), OnePropertyStream("P", c.Expected).Data());
}

INSTANTIATE_TEST_SUITE_P(
    Values, TextCompileTest,
    ::testing::Values(
        // Integers take the smallest kind that holds them.
        CompileCase{"Int8Top", Dialect::A, "127", Tag(ValueKind::Int8).Byte(127)},
        CompileCase{"Int16", Dialect::A, "128", Tag(ValueKind::Int16).U16(128)},
        CompileCase{"Int16Negative", Dialect::A, "-129", Tag(ValueKind::Int16).U16(0xFF7F)},
        CompileCase{"Int32", Dialect::B, "32768", Tag(ValueKind::Int32).U32(32768)},
        CompileCase{"Int64", Dialect::A, "2147483648", Tag(ValueKind::Int64).U64(2147483648ull)},
        CompileCase{"Hex", Dialect::A, "$FF", Tag(ValueKind::Int16).U16(255)},
        CompileCase{"NegativeHex", Dialect::A, "-$10", Tag(ValueKind::Int8).Byte(0xF0)},
        CompileCase{"QWordBeyondInt64B", Dialect::B, "9223372036854775808",
                    Tag(ValueKind::QWord).U64(1ull << 63)},
        // Floats: dialect A reads to the nearest 80-bit value; dialect B reads up to 15
        // significant digits as a double (simthyr's ZoomFactor 0.9 is stored this way).
        CompileCase{"NinetiethA", Dialect::A, "0.9",
                    Tag(ValueKind::Extended).U64(0xE666666666666666ull).U16(0x3FFE)},
        CompileCase{"NinetiethB", Dialect::B, "0.9",
                    Tag(ValueKind::Extended).U64(0xE666666666666800ull).U16(0x3FFE)},
        CompileCase{"Exponent", Dialect::A, "1.5E3",
                    Tag(ValueKind::Extended).U64(0xBB80ull << 48).U16(0x4009)},
        CompileCase{"ExponentSign", Dialect::B, "15e+2",
                    Tag(ValueKind::Extended).U64(0xBB80ull << 48).U16(0x4009)},
        CompileCase{"SingleUpperCase", Dialect::A, "1.5S", Tag(ValueKind::Single).U32(0x3FC00000u)},
        CompileCase{"CurrencyFraction", Dialect::A, "12.6c", Tag(ValueKind::Currency).U64(13)},
        CompileCase{"Date", Dialect::A, "2d",
                    Tag(ValueKind::Date).U64(std::bit_cast<std::uint64_t>(2.0))},
        // Strings: joined runs and codes, continued with +.
        CompileCase{"JoinedCodes", Dialect::A, "'a'#13#10'b'",
                    Tag(ValueKind::String).Short("a\r\nb")},
        CompileCase{"DoubledQuote", Dialect::A, "'it''s'", Tag(ValueKind::String).Short("it's")},
        CompileCase{"PlusAtLineEnd", Dialect::A, "\n    'ab' +\n    'cd'",
                    Tag(ValueKind::String).Short("abcd")},
        CompileCase{"PlusAtLineStart", Dialect::B, "'ab'\n    +'cd'",
                    Tag(ValueKind::String).Short("abcd")},
        CompileCase{"LongString", Dialect::A, "'" + std::string(256, 'x') + "'",
                    Tag(ValueKind::LString).U32(256).Raw(std::string(256, 'x'))},
        // Dialect A: text beyond ASCII is UTF-8 (kind 20), codes being code points; raw bytes
        // that are not UTF-8 make the whole string 8-bit bytes, codes up to 255 included.
        CompileCase{"CodeIsCharacterA", Dialect::A, "'Copyright '#169",
                    Tag(ValueKind::Utf8String).U32(12).Raw("Copyright \xC2\xA9")},
        CompileCase{"QuotedUtf8A", Dialect::A, "'caf\xC3\xA9'",
                    Tag(ValueKind::Utf8String).U32(5).Raw("caf\xC3\xA9")},
        CompileCase{"QuotedUtf8WithCodesA", Dialect::A, "'\xD0\xA2'#1091#233",
                    Tag(ValueKind::Utf8String).U32(6).Raw("\xD0\xA2\xD1\x83\xC3\xA9")},
        CompileCase{"CodeBeyondLatin1A", Dialect::A, "#1058'x'",
                    Tag(ValueKind::Utf8String).U32(3).Raw("\xD0\xA2x")},
        CompileCase{"AstralCodeA", Dialect::A, "#128512",
                    Tag(ValueKind::Utf8String).U32(4).Raw("\xF0\x9F\x98\x80")},
        CompileCase{"NotUtf8StaysBytesA", Dialect::A, "'\xE9t\xE9'",
                    Tag(ValueKind::String).Short("\xE9t\xE9")},
        CompileCase{"LegacyBytesWithUtf8RunA", Dialect::A, "'\xE9t\xE9 caf\xC3\xA9'#169",
                    Tag(ValueKind::String).Short("\xE9t\xE9 caf\xC3\xA9\xA9")},
        CompileCase{"ByteSuffixA", Dialect::A, "'caf'#233b",
                    Tag(ValueKind::String).Short("caf\xE9")},
        CompileCase{"WideSuffixA", Dialect::A, "'\xD0\xA2'#233w",
                    Tag(ValueKind::WString).U32(2).U16(0x422).U16(0xE9)},
        // A string that becomes UTF-8 reads a surrogate pair as one character; a wide string
        // keeps each code as a unit.
        CompileCase{"SurrogatePairA", Dialect::A, "#55357#56384",
                    Tag(ValueKind::Utf8String).U32(4).Raw("\xF0\x9F\x91\x80")},
        CompileCase{"SurrogatePairB", Dialect::B, "'x'#55357#56593",
                    Tag(ValueKind::String).Short("x\xF0\x9F\x94\x91")},
        CompileCase{"LoneSurrogateInWideA", Dialect::A, "'a'#56384w",
                    Tag(ValueKind::WString).U32(2).U16('a').U16(0xDC40)},
        // Raw bytes that are not UTF-8 anywhere make the whole text legacy: each raw string is
        // 8-bit text byte for byte, codes up to 255 being bytes; UTF-8 takes the u8 suffix.
        CompileCase{"OneDecisionPerTextA", Dialect::A, "('\xE9' '\xD0\xA1\xD0\xB4' #169 #1058u8)",
                    Bytes{1}
                        .Append(Tag(ValueKind::String).Short("\xE9"))
                        .Append(Tag(ValueKind::String).Short("\xD0\xA1\xD0\xB4"))
                        .Append(Tag(ValueKind::String).Short("\xA9"))
                        .Append(Tag(ValueKind::Utf8String).U32(2).Raw("\xD0\xA2"))
                        .Byte(0)},
        CompileCase{"WideAstralA", Dialect::A, "#128512w",
                    Tag(ValueKind::WString).U32(2).U16(0xD83D).U16(0xDE00)},
        // Dialect B: everything is UTF-8 in a kind 6 string; codes are code points.
        CompileCase{"CodePointB", Dialect::B, "#1058'x'",
                    Tag(ValueKind::String).Short("\xD0\xA2x")},
        CompileCase{"QuotedUtf8B", Dialect::B, "'\xD0\xA2\xD1\x83'",
                    Tag(ValueKind::String).Short("\xD0\xA2\xD1\x83")},
        CompileCase{"WideSuffixB", Dialect::B, "'\xD0\xA2'w",
                    Tag(ValueKind::WString).U32(1).U16(0x422)},
        // Identifiers, booleans and nil, in any case; sets; lists; binary.
        CompileCase{"DottedIdent", Dialect::A, "Form2.Button1",
                    Tag(ValueKind::Ident).Short("Form2.Button1")},
        CompileCase{"TrueAnyCase", Dialect::A, "TRUE", Tag(ValueKind::True)},
        CompileCase{"FalseAnyCase", Dialect::B, "false", Tag(ValueKind::False)},
        CompileCase{"NilAnyCase", Dialect::A, "Nil", Tag(ValueKind::Nil)},
        CompileCase{"Set", Dialect::A, "[fsBold , fsItalic]",
                    Tag(ValueKind::Set).Short("fsBold").Short("fsItalic").Byte(0)},
        CompileCase{"EmptySet", Dialect::A, "[ ]", Tag(ValueKind::Set).Byte(0)},
        CompileCase{"List", Dialect::B, "( 1 'a' ( ) )", Bytes{1, 2, 1, 6, 1, 'a', 1, 0, 0}},
        CompileCase{"BinarySpread", Dialect::A, "{ 0a54\n  4A }",
                    Tag(ValueKind::Binary).U32(3).Append({0x0A, 0x54, 0x4A})},
        CompileCase{"CollectionOrder", Dialect::A, "< item [ 300 ] end >",
                    Bytes{14, 3}.U16(300).Append({1, 0, 0})}),
    CaseName());

struct ErrorCase {
    const char* Name;
    std::string Text;
    ErrorKind Kind;
    // Both count from 1, so the empty text fails at 1, 1. MissingEnd has two complete lines and
    // reports the end of the text as 3, 1.
    int Line, Column;
    // Path lists the objects already named and is empty once the root has closed. Property carries
    // an item index inside a collection, as in C[0].W.
    std::string Path, Property;
    // Comes last and has a default, so only the dialect B cases need to give it.
    Dialect Language = Dialect::A;
};

std::ostream& operator<<(std::ostream& out, const ErrorCase& c) {
    return out << c.Name;
}

class TextErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(TextErrorTest, ReportsKindLineAndColumn) {
    const ErrorCase& c = GetParam();
    auto result = ParseText(c.Text, "form.txt", c.Language);
    ASSERT_FALSE(result);
    const StreamError& error = result.Error();
    EXPECT_EQ(error.Kind, c.Kind) << error.Message();
    EXPECT_EQ(error.Line, c.Line) << error.Message();
    EXPECT_EQ(error.Column, c.Column) << error.Message();
    EXPECT_EQ(error.ComponentPath, c.Path);
    EXPECT_EQ(error.Property, c.Property);
    // The parser gets text and not a file, so the name passed to it has to come back in the error.
    EXPECT_EQ(error.File, "form.txt");
}

// Opens all the objects first and closes them afterwards, so each is a child of the one before.
// With one header per line, object number n starts at line n, column 1, which makes MaxNesting + 1
// the line where the limit is hit.
std::string Nested(std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i)
        text += "object P: TPanel\n";
    for (std::size_t i = 0; i < depth; ++i)
        text += "end\n";
    return text;
}

std::string BigSet(std::size_t count) {
    std::string text = "object F: TF\n  S = [";
    for (std::size_t i = 0; i < count; ++i)
        text += i == 0 ? "a" : ", a";
    // Closing the set and the form leaves the number of elements as the only thing wrong with the
    // text.
    return text + "]\nend\n";
}

const std::string Form = "object Form1: TForm1\n";

INSTANTIATE_TEST_SUITE_P(
    Texts, TextErrorTest,
    ::testing::Values(
        ErrorCase{"Empty", "", ErrorKind::TextSyntax, 1, 1, "", ""},
        ErrorCase{"NotAnObject", "objekt Form1: TForm1\nend\n", ErrorKind::TextSyntax, 1, 1, "",
                  ""},
        ErrorCase{"NoClassAfterColon", "object Form1: =\nend\n", ErrorKind::TextSyntax, 1, 15, "",
                  ""},
        ErrorCase{"MissingEnd", Form + "  Left = 1\n", ErrorKind::TextSyntax, 3, 1, "Form1", ""},
        ErrorCase{"NoEquals", Form + "  Left 1\nend\n", ErrorKind::TextSyntax, 2, 8, "Form1",
                  "Left"},
        ErrorCase{"NoValue", Form + "  Left = )\nend\n", ErrorKind::TextSyntax, 2, 10, "Form1",
                  "Left"},
        ErrorCase{"UnclosedString", Form + "  Caption = 'Mary\nend\n", ErrorKind::TextSyntax, 2, 13,
                  "Form1", "Caption"},
        ErrorCase{"BadHexDigit", Form + "  Data = {\n    0A5G}\nend\n", ErrorKind::TextSyntax, 3, 8,
                  "Form1", "Data"},
        ErrorCase{"OddHexDigits", Form + "  Data = {0A5}\nend\n", ErrorKind::TextSyntax, 2, 10,
                  "Form1", "Data"},
        ErrorCase{"UnclosedBinary", Form + "  Data = {0A", ErrorKind::TextSyntax, 2, 10, "Form1",
                  "Data"},
        ErrorCase{"UnclosedList", Form + "  Items = (\n    'a'\n", ErrorKind::TextSyntax, 4, 1,
                  "Form1", "Items"},
        ErrorCase{"SetNeedsCommas", Form + "  S = [a b]\nend\n", ErrorKind::TextSyntax, 2, 10,
                  "Form1", "S"},
        ErrorCase{"ItemExpected", Form + "  C = <\n    thing\n  end>\nend\n", ErrorKind::TextSyntax,
                  3, 5, "Form1", "C"},
        ErrorCase{"ItemPropertyError", Form + "  C = <\n    item\n      W = ]\n    end>\nend\n",
                  ErrorKind::TextSyntax, 4, 11, "Form1", "C[0].W"},
        ErrorCase{"PropertyAfterChild", Form + "  object B: TButton\n  end\n  Left = 1\nend\n",
                  ErrorKind::TextSyntax, 4, 3, "Form1", ""},
        ErrorCase{"TextAfterRoot", Form + "end\nobject X: TX\nend\n", ErrorKind::TextSyntax, 3, 1,
                  "", ""},
        ErrorCase{"UnexpectedCharacter", Form + "  Left = 1;\nend\n", ErrorKind::TextSyntax, 2, 11,
                  "Form1", "Left"},
        ErrorCase{"MalformedNumber", Form + "  Left = 12abc3\nend\n", ErrorKind::TextSyntax, 2, 10,
                  "Form1", "Left"},
        ErrorCase{"PositionNotInteger", Form + "  object B: TButton [x]\n  end\nend\n",
                  ErrorKind::TextSyntax, 2, 22, "Form1", ""},
        ErrorCase{"IntegerOutOfRange", Form + "  Left = 99999999999999999999\nend\n",
                  ErrorKind::BadValue, 2, 10, "Form1", "Left"},
        ErrorCase{"QWordIsDialectB", Form + "  Big = 9223372036854775808\nend\n",
                  ErrorKind::BadValue, 2, 9, "Form1", "Big"},
        ErrorCase{"FloatOutOfRange", Form + "  X = 1E5000\nend\n", ErrorKind::BadValue, 2, 7,
                  "Form1", "X"},
        ErrorCase{"UnknownNumberSuffix", Form + "  X = 1.5x\nend\n", ErrorKind::BadValue, 2, 7,
                  "Form1", "X"},
        ErrorCase{"DoubleSuffixIsDialectA", Form + "  X = 1.5r\nend\n", ErrorKind::BadValue, 2, 7,
                  "Form1", "X", Dialect::B},
        ErrorCase{"UnknownStringSuffix", Form + "  S = 'a'z\nend\n", ErrorKind::BadValue, 2, 7,
                  "Form1", "S"},
        ErrorCase{"Utf16SuffixIsDialectB", Form + "  S = 'a'u16\nend\n", ErrorKind::BadValue, 2, 7,
                  "Form1", "S"},
        ErrorCase{"SuffixInsideJoinedString", Form + "  S = 'a'w + 'b'\nend\n",
                  ErrorKind::TextSyntax, 2, 12, "Form1", "S"},
        ErrorCase{"CodeBeyondUnicode", Form + "  S = #1114112\nend\n", ErrorKind::TextSyntax, 2, 7,
                  "Form1", "S"},
        ErrorCase{"SurrogateCodeInUtf8", Form + "  S = #55296\nend\n", ErrorKind::BadValue, 2, 7,
                  "Form1", "S", Dialect::B},
        ErrorCase{"LoneSurrogateA", Form + "  S = 'ab'#55357'x'\nend\n", ErrorKind::BadValue, 2, 11,
                  "Form1", "S"},
        ErrorCase{"CodeBeyondByteInLegacyTextA", Form + "  S = '\xE9'#1058\nend\n",
                  ErrorKind::BadValue, 2, 10, "Form1", "S"},
        ErrorCase{"RawBytesInUtf8StringOfLegacyTextA", Form + "  S = ('\xE9' '\xD0\xA2'u8)\nend\n",
                  ErrorKind::BadValue, 2, 12, "Form1", "S"},
        ErrorCase{"NotUtf8InUtf8A", Form + "  S = '\xE9'u8\nend\n", ErrorKind::BadValue, 2, 7,
                  "Form1", "S"},
        ErrorCase{"NotUtf8InWideB", Form + "  S = '\xFF'w\nend\n", ErrorKind::BadValue, 2, 7,
                  "Form1", "S", Dialect::B},
        ErrorCase{"NameTooLong", Form + "  " + std::string(256, 'N') + " = 1\nend\n",
                  ErrorKind::BadValue, 2, 3, "Form1", ""},
        ErrorCase{"ObjectsTooDeep", Nested(MaxNesting + 1), ErrorKind::NestingTooDeep,
                  static_cast<int>(MaxNesting + 1), 1,
                  "P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P", ""},
        ErrorCase{"TooManySetElements", BigSet(MaxEntries + 1), ErrorKind::TooMany, 2,
                  static_cast<int>(8 + 3 * MaxEntries), "F", "S"}),
    CaseName());

// Text in the layout the writer produces reads back and prints the same, in each dialect.
struct RoundTripCase {
    const char* Name;
    Dialect Language;
    // Serves both as input and as expected output, so it has to match the writer's layout down to
    // the blanks.
    std::string Text;
};

std::ostream& operator<<(std::ostream& out, const RoundTripCase& c) {
    return out << c.Name;
}

class TextRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(TextRoundTripTest, TextToBinaryToTextIsUnchanged) {
    const RoundTripCase& c = GetParam();
    auto parsed = ParseText(c.Text, "round-trip.txt", c.Language);
    ASSERT_TRUE(parsed) << parsed.Error().Message();
    // Writer and reader run under the same dialect. Where they disagree about a kind, the result
    // is a read error or changed text below.
    std::vector<std::uint8_t> stream = WriteStream(parsed.Value(), c.Language);
    auto read = ReadStream(stream, c.Language);
    ASSERT_TRUE(read) << read.Error().Message();
    // Formats the tree that came back from the bytes and not the parsed one, so anything lost in
    // the binary form shows as a text difference.
    EXPECT_EQ(FormatText(read.Value(), c.Language), c.Text);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, TextRoundTripTest,
    ::testing::Values(
        RoundTripCase{"DialectA", Dialect::A,
                      "inherited Form2: TForm2\n"
                      "  Caption = 'Mary'#39's form'\n"
                      "  Hint = #1058#1091#1090' '#1074#1080w\n"
                      "  Help = 'caf\xC3\xA9'b\n"
                      "  Title = 'caf'#233#55357#56384\n"
                      "  Scale = 1.500000000000000000\n"
                      "  Tiny = 1E-30\n"
                      "  Ratio = 0.25s\n"
                      "  Price = 199900c\n"
                      "  When = 45000.25d\n"
                      "  Exact = 0.1r\n"
                      "  Big = -5000000000\n"
                      "  Font.Style = [fsBold, fsItalic]\n"
                      "  Lines.Strings = (\n"
                      "    'a'\n"
                      "    ''\n"
                      "    'b')\n"
                      "  Data = {\n"
                      "    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F\n"
                      "    2021}\n"
                      "  Panels = <\n"
                      "    item\n"
                      "      Width = 50\n"
                      "    end\n"
                      "    item [2]\n"
                      "      Text = 'two'\n"
                      "    end>\n"
                      "  Empty = <>\n"
                      "  OnClick = Button1Click\n"
                      "  Next = nil\n"
                      "  object Button1: TButton [1]\n"
                      "    Caption = \n"
                      "      'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' +\n"
                      "      #13#10'bbb'\n"
                      "    Enabled = False\n"
                      "  end\n"
                      "  inline Frame1: TFrame1\n"
                      "  end\n"
                      "end\n"},
        RoundTripCase{"LegacyDialectA", Dialect::A,
                      "object Form1: TForm1\n"
                      "  Caption = '\xCA\xEE\xE4 '#39'\xD1\xE4'#39\n"
                      "  Hint = #1058#1091#1090u8\n"
                      "  Lines.Strings = (\n"
                      "    '\xD0\xA1\xD0\xB4'\n"
                      "    'Men\xFC'#13#10)\n"
                      "end\n"},
        RoundTripCase{"DialectB", Dialect::B,
                      "object Form1: TForm1\n"
                      "  Caption = 'Mary''s form'\n"
                      "  Hint = '\xD0\xA2\xD1\x83\xD1\x82'#13#10'x'\n"
                      "  Zoom = 0.9\n"
                      "  Scale = 100.0\n"
                      "  Wide = 'w'w\n"
                      "  Utf16 = 'u'u16\n"
                      "  Huge = 18446744073709551615\n"
                      "  Items.Strings = (\n"
                      "    'a'\n"
                      "    'b'\n"
                      "  )\n"
                      "  Data = {\n"
                      "    0A0B\n"
                      "  }\n"
                      "  Panels = <  \n"
                      "    item\n"
                      "      Width = 50\n"
                      "    end  \n"
                      "    item[2]\n"
                      "    end>\n"
                      "  Visible = True\n"
                      "  inline TGutterParts\n"
                      "    object TGutterPart\n"
                      "    end\n"
                      "  end\n"
                      "end\n"}),
    CaseName());

TEST(StreamErrorTest, MessagesNameKindPlaceAndDetail) {
    StreamError binary{ErrorKind::UnknownProperty, "Foo", 123, "Form1.Image2", "Foo"};
    EXPECT_EQ(binary.Message(), "unknown property 'Foo' at byte 123 in Form1.Image2, property Foo");
    StreamError truncated{ErrorKind::Truncated, "stream ends in value", 9, "", ""};
    EXPECT_EQ(truncated.Message(), "truncated record: stream ends in value at byte 9");
    StreamError text;
    text.Kind = ErrorKind::TextSyntax;
    text.Detail = "'=' expected";
    text.File = "unit1.fbform";
    text.Line = 3;
    text.Column = 8;
    text.ComponentPath = "Form1";
    EXPECT_EQ(text.Message(), "unit1.fbform:3:8: syntax error: '=' expected in Form1");
    for (ErrorKind kind : {ErrorKind::UnknownClass, ErrorKind::UnknownHandler,
                           ErrorKind::WrongValueKind, ErrorKind::BadHeader})
        EXPECT_NE((StreamError{kind}.Message()), "");
    EXPECT_EQ((StreamError{ErrorKind::UnknownClass, "TFoo"}.Message()),
              "unknown class 'TFoo' at byte 0");
    // Names from the input never carry control characters, bytes that are not UTF-8 or a bare
    // backslash into the line; UTF-8 text stays readable.
    StreamError raw{ErrorKind::UnknownClass, "T\x1B[2J\xFF", 7, "F\nA\\\xD0\xA2", "\xC2\x85P"};
    EXPECT_EQ(raw.Message(),
              "unknown class 'T\\x1B[2J\\xFF' at byte 7 in F\\x0AA\\\\\xD0\xA2, property "
              "\\xC2\\x85P");
}

// A property's position is that of the first character of its name, a child's that of its object
// keyword, both counted from 1.
TEST(TextPositionTest, RecordsAndPropertiesKeepWhereTheyStand) {
    // The text stops right behind the last end, so this also covers a form without a final line
    // break.
    auto tree =
        ParseText("object Form1: TForm1\n  Left = 1\n  object B: TButton\n    Top = 2\n  end\nend",
                  "p.txt", Dialect::B);
    ASSERT_TRUE(tree) << tree.Error().Message();
    const ObjectRecord& root = tree.Value();
    EXPECT_EQ(root.Line, 1);
    EXPECT_EQ(root.Properties[0].Line, 2);
    // Two blanks of indent put Left at column 3.
    EXPECT_EQ(root.Properties[0].Column, 3);
    EXPECT_EQ(root.Children[0].Line, 3);
    EXPECT_EQ(root.Children[0].Column, 3);
    EXPECT_EQ(root.Children[0].Properties[0].Line, 4);
    // Four blanks of indent put Top at column 5. Its line is counted through the whole text and
    // does not restart inside the child.
    EXPECT_EQ(root.Children[0].Properties[0].Column, 5);
}

} // namespace
