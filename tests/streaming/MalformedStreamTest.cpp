// Broken and hostile streams: each gets the right error kind, where it happened, and no crash.

#include "StreamTestSupport.h"
#include "toolkit/converter/FormFile.h"
#include "toolkit/streaming/BinaryReader.h"
#include "toolkit/streaming/StreamLimits.h"

#include <gtest/gtest.h>

namespace {

using namespace Converter;
using namespace StreamTest;

// The start of a stream: TForm1 Form1, its properties to follow (first one at offset 17).
Bytes Form() {
    // The signature takes 4 bytes, the class name 7 and the object name 6, which gives 17. The
    // chain ends in a reference to a temporary, so the result has to be returned by value.
    return Bytes{}.Raw("TPF0").Short("TForm1").Short("Form1");
}

// Nests depth objects, each the only child of the one before. A level costs 10 bytes ahead of its
// child: 7 for the class name, 2 for the name and a zero that ends an empty property list. The
// level with index i therefore starts at 4 + 10 * i.
Bytes NestedObjects(std::size_t depth) {
    Bytes bytes;
    bytes.Raw("TPF0");
    for (std::size_t i = 0; i < depth; ++i)
        bytes.Short("TPanel").Short("P").Byte(0);
    for (std::size_t i = 0; i < depth; ++i)
        bytes.Byte(0);
    return bytes;
}

// Each 1 opens a list as the first element of the list before it, and each 0 closes one. The
// outermost tag stands at 19, after 17 bytes of form and 2 for the name P.
Bytes NestedLists(std::size_t depth) {
    Bytes value;
    for (std::size_t i = 0; i < depth; ++i)
        value.Byte(1);
    for (std::size_t i = 0; i < depth; ++i)
        value.Byte(0);
    return OnePropertyStream("P", value);
}

Bytes LongList(std::size_t count) {
    // The list tag lands at 19, so the two-byte element with index i, a small integer 7, starts at
    // 20 + 2 * i.
    Bytes value{1};
    for (std::size_t i = 0; i < count; ++i)
        value.Append({2, 7});
    return OnePropertyStream("P", value.Byte(0));
}

struct MalformedCase {
    const char* Name;
    Bytes Stream;
    Dialect Language;
    ErrorKind Kind;
    // Byte position from the start of the stream. For an integer cut short it is where the payload
    // begins, for a missing terminator it is the end of the data.
    std::size_t Offset;
    // Dotted names of the objects read so far on the way down. Empty before the root's name is
    // read and again after the root has closed.
    std::string Path;
    // Collection items appear by index, as in Panels[0].Width. Empty when the error lies between
    // properties.
    std::string Property;
};

// GoogleTest prints the parameter through this; without it a failure would show the raw bytes of
// the struct.
std::ostream& operator<<(std::ostream& out, const MalformedCase& c) {
    return out << c.Name;
}

class MalformedStreamTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedStreamTest, ReportsKindAndPlace) {
    const MalformedCase& c = GetParam();
    auto result = ReadStream(c.Stream.View(), c.Language);
    ASSERT_FALSE(result);
    const StreamError& error = result.Error();
    EXPECT_EQ(error.Kind, c.Kind) << error.Message();
    EXPECT_EQ(error.Offset, c.Offset) << error.Message();
    EXPECT_EQ(error.ComponentPath, c.Path);
    EXPECT_EQ(error.Property, c.Property);
    // A binary stream has no text lines, so the line stays 0 and the offset alone gives the place.
    EXPECT_EQ(error.Line, 0);
}

// Offsets are sums of the parts before the error. EndsInsideInteger: 17 for the form and 5 for
// Left put the tag at 22, so the two-byte payload starts at 23, and only one byte follows.
// WideCountOverflows: 0x80000001 units times 2 wraps to 2 in 32 bits, and exactly 2 bytes follow,
// so the length check must not wrap. ListsTooDeep: MaxNesting lists are already too many because
// the form takes a level itself. The ObjectsTooDeep path is spelled out and has to change with
// MaxNesting.
INSTANTIATE_TEST_SUITE_P(
    Streams, MalformedStreamTest,
    ::testing::Values(
        MalformedCase{"Empty", Bytes{}, Dialect::A, ErrorKind::BadSignature, 0, "", ""},
        MalformedCase{"WrongSignature", Bytes{}.Raw("TPF1").Short("T").Short("").Append({0, 0}),
                      Dialect::A, ErrorKind::BadSignature, 0, "", ""},
        MalformedCase{"EndsAfterSignature", Bytes{}.Raw("TPF0"), Dialect::A, ErrorKind::Truncated,
                      4, "", ""},
        MalformedCase{"EndsInsideInteger", Form().Short("Left").Append({3, 0xC3}), Dialect::A,
                      ErrorKind::Truncated, 23, "Form1", "Left"},
        MalformedCase{"NoPropertyTerminator", Form().Short("Left").Append({2, 1}), Dialect::B,
                      ErrorKind::Truncated, 24, "Form1", ""},
        MalformedCase{"NoChildrenTerminator", Form().Byte(0), Dialect::A, ErrorKind::Truncated, 18,
                      "Form1", ""},
        MalformedCase{"EndsInChild",
                      Form().Byte(0).Short("TButton").Short("B1").Short("Caption").Byte(6),
                      Dialect::A, ErrorKind::Truncated, 38, "Form1.B1", "Caption"},
        MalformedCase{"UnknownTag", Form().Short("Left").Byte(23), Dialect::A,
                      ErrorKind::UnknownValueKind, 22, "Form1", "Left"},
        MalformedCase{"QWordIsDialectBOnly", Form().Short("Big").Byte(22).U64(1), Dialect::A,
                      ErrorKind::UnknownValueKind, 21, "Form1", "Big"},
        MalformedCase{"BinaryClaims4GiB", Form().Short("Data").Byte(10).U32(0xFFFFFFFFu).Raw("ab"),
                      Dialect::A, ErrorKind::LengthPastEnd, 23, "Form1", "Data"},
        MalformedCase{"WideCountOverflows", Form().Short("W").Byte(18).U32(0x80000001u).Raw("ab"),
                      Dialect::B, ErrorKind::LengthPastEnd, 20, "Form1", "W"},
        MalformedCase{"Utf16Kind21PastEnd", Form().Short("W").Byte(21).U32(3).Raw("ab"), Dialect::B,
                      ErrorKind::LengthPastEnd, 20, "Form1", "W"},
        MalformedCase{"ShortStringPastEnd", Form().Short("Caption").Byte(6).Byte(200).Raw("Mary"),
                      Dialect::A, ErrorKind::LengthPastEnd, 26, "Form1", "Caption"},
        MalformedCase{"ClassNamePastEnd", Bytes{}.Raw("TPF0").Byte(9).Raw("TFo"), Dialect::A,
                      ErrorKind::LengthPastEnd, 4, "", ""},
        MalformedCase{"TrailingBytes", OnePropertyStream("P", Bytes{8}).Byte(0), Dialect::A,
                      ErrorKind::TrailingBytes, 22, "", ""},
        MalformedCase{"ObjectsTooDeep", NestedObjects(MaxNesting + 1), Dialect::A,
                      ErrorKind::NestingTooDeep, 4 + 10 * MaxNesting,
                      "P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P.P", ""},
        MalformedCase{"ListsTooDeep", NestedLists(MaxNesting), Dialect::B,
                      ErrorKind::NestingTooDeep, 19 + MaxNesting - 1, "Form1", "P"},
        MalformedCase{"TooManyListValues", LongList(MaxEntries + 1), Dialect::A, ErrorKind::TooMany,
                      20 + 2 * MaxEntries, "Form1", "P"},
        MalformedCase{"NullAsValue", Form().Short("Left").Byte(0).Append({0, 0}), Dialect::A,
                      ErrorKind::BadValue, 22, "Form1", "Left"},
        MalformedCase{
            "ChildPositionNotInteger",
            Form().Byte(0).Append({0xF2, 6}).Short("3").Short("TB").Short("B").Append({0, 0, 0}),
            Dialect::A, ErrorKind::BadValue, 19, "Form1", ""},
        MalformedCase{"PrefixWithoutFlags",
                      Bytes{}.Raw("TPF0").Byte(0xF0).Short("T").Short("").Append({0, 0}),
                      Dialect::B, ErrorKind::BadValue, 4, "", ""},
        MalformedCase{"PrefixUnknownFlag",
                      Bytes{}.Raw("TPF0").Byte(0xF8).Short("T").Short("").Append({0, 0}),
                      Dialect::A, ErrorKind::BadValue, 4, "", ""},
        MalformedCase{"ItemWithoutList", Form().Short("Panels").Append({14, 2, 1, 6}).Short("x"),
                      Dialect::B, ErrorKind::BadValue, 27, "Form1", "Panels"},
        MalformedCase{"ItemPropertyTruncated",
                      Form().Short("Panels").Append({14, 1}).Short("Width").Byte(3).Byte(1),
                      Dialect::B, ErrorKind::Truncated, 33, "Form1", "Panels[0].Width"},
        MalformedCase{"EndsInSet", Form().Short("Style").Byte(11).Short("fsBold"), Dialect::A,
                      ErrorKind::Truncated, 31, "Form1", "Style"}),
    CaseName());

TEST(MalformedStreamTest, TooManyObjectsCountsAcrossTheTree) {
    // A root with MaxObjects children is one object too many.
    Bytes stream = Bytes{}.Raw("TPF0").Short("TForm1").Short("F").Byte(0);
    // Each child takes 5 bytes: 2 for the class name, 1 for the empty name and 2 terminators.
    for (std::size_t i = 0; i < MaxObjects; ++i)
        stream.Short("T").Short("").Append({0, 0});
    stream.Byte(0);
    auto result = ReadStream(stream.View(), Dialect::A);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error().Kind, ErrorKind::TooMany);
    // The first child starts at 14, after the signature, the root's names and the zero that ends
    // its properties. The root is object one, so the child with index MaxObjects - 1 is the first
    // over the limit.
    EXPECT_EQ(result.Error().Offset, 4 + 9 + 1 + 5 * (MaxObjects - 1));
}

TEST(MalformedStreamInterop, EveryTruncationOfARealStreamFailsCleanly) {
    FB_SKIP_WITHOUT_INTEROP();
    // Every cut through the first records (the inline prefix sits at 401), then every 13th.
    std::vector<std::uint8_t> bytes = ReadBytes(InteropDir() / "b/turbobird_TfmViewView.bin");
    // The full size is left out, since an uncut stream is no truncation. The coarser step after
    // 1024 bytes keeps the number of reads down on a long file.
    for (std::size_t size = 0; size < bytes.size(); size += size < 1024 ? 1 : 13) {
        auto result = ReadStream(std::span(bytes).first(size), Dialect::B);
        ASSERT_FALSE(result) << size;
        // A cut can fall in the signature, in a value or in counted data. Another kind would mean
        // that the reader took missing bytes for bad content.
        EXPECT_TRUE(result.Error().Kind == ErrorKind::Truncated ||
                    result.Error().Kind == ErrorKind::LengthPastEnd ||
                    result.Error().Kind == ErrorKind::BadSignature)
            << size << ": " << result.Error().Message();
        EXPECT_LE(result.Error().Offset, size);
    }
}

struct HeaderCase {
    const char* Name;
    Bytes File;
    std::size_t Offset;
};

std::ostream& operator<<(std::ostream& out, const HeaderCase& c) {
    return out << c.Name;
}

class BadFormFileTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(BadFormFileTest, IsABadHeader) {
    const HeaderCase& c = GetParam();
    auto result = ReadFormOrStream(c.File.View(), Dialect::A);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error().Kind, ErrorKind::BadHeader) << result.Error().Message();
    EXPECT_EQ(result.Error().Offset, c.Offset);
}

// A complete form without properties or children, 19 bytes long: 4 + 7 + 6 and two terminators.
// The size fields in the header cases rely on that number.
Bytes Stream() {
    return Bytes{}.Raw("TPF0").Short("TForm1").Short("Form1").Append({0, 0});
}

// Lays out 16 bytes: 0xFF at 0, the type at 1, the name at 3 with its zero at 9, the flags at 10
// and the size at 12.
Bytes Header(std::uint16_t type, std::uint16_t flags, std::uint32_t size) {
    return Bytes{0xFF}.U16(type).Raw("TFORM1").Byte(0).U16(flags).U32(size);
}

// The first four cases break one field of an otherwise matching header, and the offset is that
// field's. Sizes 18 and 20 miss the 19-byte stream by one in each direction. The last two files
// simply stop: one where the name's zero belongs, the other one byte into the size, which starts
// at 7 after a one-letter name.
INSTANTIATE_TEST_SUITE_P(
    Headers, BadFormFileTest,
    ::testing::Values(HeaderCase{"SizeTooSmall", Header(10, 0x1030, 18).Append(Stream()), 12},
                      HeaderCase{"SizeTooLarge", Header(10, 0x1030, 20).Append(Stream()), 12},
                      HeaderCase{"NotRcData", Header(6, 0x1030, 19).Append(Stream()), 1},
                      HeaderCase{"MemoryFlags", Header(10, 0x0030, 19).Append(Stream()), 10},
                      HeaderCase{"NameNotTerminated", Bytes{0xFF, 10, 0}.Raw("TFORM1"), 9},
                      HeaderCase{"NoSize", Bytes{0xFF, 10, 0, 'T', 0, 0x30, 0x10, 1}, 7}),
    CaseName());

TEST(FormFileTest, WritesTheHeaderAndReadsItBack) {
    Bytes stream = Stream();
    std::vector<std::uint8_t> file = WriteFormFile("TForm1", stream.View());
    // The name goes in as TForm1 and is expected in capitals, and the size field has to equal the
    // 19 bytes of the stream.
    EXPECT_EQ(file, Header(10, 0x1030, 19).Append(stream).Data());
    auto contents = ReadFormFile(file);
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents.Value().ResourceName, "TFORM1");
    EXPECT_TRUE(std::equal(contents.Value().Stream.begin(), contents.Value().Stream.end(),
                           stream.Data().begin(), stream.Data().end()));
}

TEST(FormFileTest, StreamErrorsBehindAHeaderStillCountFromTheStream) {
    Bytes stream = Bytes{}.Raw("TPF0").Short("TForm1").Short("Form1").Short("Left").Byte(23);
    std::vector<std::uint8_t> file = WriteFormFile("TForm1", stream.View());
    auto result = ReadFormOrStream(file, Dialect::A);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error().Kind, ErrorKind::UnknownValueKind);
    // The tag 23 stands at 4 + 7 + 6 + 5 = 22 in the stream. Counting the 16 header bytes as well
    // would give 38.
    EXPECT_EQ(result.Error().Offset, 22u);
}

} // namespace
