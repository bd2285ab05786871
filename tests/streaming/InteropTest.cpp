// The real streams and text forms that the two class libraries' own tools wrote.

#include "StreamTestSupport.h"
#include "toolkit/converter/BinaryWriter.h"
#include "toolkit/converter/ExtendedDecimal.h"
#include "toolkit/converter/FormFile.h"
#include "toolkit/converter/TextParser.h"
#include "toolkit/converter/TextWriter.h"
#include "toolkit/streaming/BinaryReader.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using namespace Converter;
using namespace StreamTest;

// Which forms of a file the folder holds.
enum class Forms { BinaryAndText, BinaryOnly, TextOnly };

struct InteropFile {
    std::string Name; // e.g. "a/amzi_hello_hello"
    Dialect Language;
    Forms Held = Forms::BinaryAndText;

    bool HasBinary() const { return Held != Forms::TextOnly; }
    bool HasText() const { return Held != Forms::BinaryOnly; }
    std::filesystem::path Binary() const { return InteropDir() / (Name + ".bin"); }
    std::filesystem::path Text() const { return InteropDir() / (Name + ".txt"); }
};

void PrintTo(const InteropFile& file, std::ostream* out) {
    *out << file.Name;
}

// The files are named here rather than listed from the folder, so the cases exist (and show as
// skipped) without the data, and a file gone missing fails its case instead of vanishing.
const InteropFile AllFiles[] = {
    {"a/amzi_deltest_test", Dialect::A},
    {"a/amzi_eq_eqmain", Dialect::A},
    {"a/amzi_hello_hello", Dialect::A},
    {"a/amzi_proxs_pxmain", Dialect::A},
    {"a/amzi_ssched_main", Dialect::A},
    {"a/g32_image32_mainunit", Dialect::A, Forms::BinaryOnly},
    {"a/g32_rotate_mainunit", Dialect::A},
    {"a/g32_transform_mainunit", Dialect::A, Forms::BinaryOnly},
    {"a/kingcal_kingprop", Dialect::A},
    {"a/gedemin_dlgreg", Dialect::A},
    {"a/accountsystem_login", Dialect::A, Forms::TextOnly},
    {"b/dargui_TAboutForm", Dialect::B},
    {"b/dargui_TMainForm", Dialect::B},
    {"b/nam_TfrmAbout", Dialect::B},
    {"b/simthyr_TValuesPlot", Dialect::B},
    {"b/turbobird_TfmViewView", Dialect::B},
    {"b/winff_TForm1", Dialect::B},
};

std::vector<InteropFile> FilesWhere(bool (*test)(const InteropFile&)) {
    std::vector<InteropFile> files;
    std::copy_if(std::begin(AllFiles), std::end(AllFiles), std::back_inserter(files), test);
    return files;
}

// Dialect A's files carry the form file header; the tree is in the stream behind it.
std::span<const std::uint8_t> StreamPart(const InteropFile& file,
                                         const std::vector<std::uint8_t>& bytes) {
    if (file.Language == Dialect::B) return bytes;
    auto contents = ReadFormFile(bytes);
    EXPECT_TRUE(contents) << contents.Error().Message();
    return contents ? contents.Value().Stream : std::span<const std::uint8_t>();
}

ObjectRecord ReadTree(const InteropFile& file, const std::vector<std::uint8_t>& bytes) {
    auto tree = ReadFormOrStream(bytes, file.Language);
    EXPECT_TRUE(tree) << file.Name << ": " << tree.Error().Message();
    return tree ? tree.Value() : ObjectRecord{};
}

// The text files come with CRLF or LF line ends and with or without a final line end.
std::string NormalisedLines(std::string text) {
    std::erase(text, '\r');
    if (!text.empty() && text.back() != '\n') text += '\n';
    return text;
}

// Collects every property in the tree, depth first, so a test can point at one by path.
void Properties(ObjectRecord& record, const std::string& path,
                std::vector<std::pair<std::string, Property*>>& found) {
    std::string here = path.empty() ? record.Name : path + '.' + record.Name;
    for (Property& property : record.Properties)
        found.emplace_back(here, &property);
    for (ObjectRecord& child : record.Children)
        Properties(child, here, found);
}

class InteropTest : public ::testing::TestWithParam<InteropFile> {
protected:
    void SetUp() override { FB_SKIP_WITHOUT_INTEROP(); }
};

TEST_P(InteropTest, BinaryWritesBackByteForByte) {
    const InteropFile& file = GetParam();
    std::vector<std::uint8_t> bytes = ReadBytes(file.Binary());
    ObjectRecord tree = ReadTree(file, bytes);
    std::span<const std::uint8_t> stream = StreamPart(file, bytes);
    std::vector<std::uint8_t> written = WriteStream(tree, file.Language);
    EXPECT_TRUE(std::equal(stream.begin(), stream.end(), written.begin(), written.end()));
}

TEST_P(InteropTest, BinaryToTextAndBackGivesTheSameBytes) {
    const InteropFile& file = GetParam();
    std::vector<std::uint8_t> bytes = ReadBytes(file.Binary());
    std::string text = FormatText(ReadTree(file, bytes), file.Language);
    auto again = ParseText(text, file.Name, file.Language);
    ASSERT_TRUE(again) << again.Error().Message();
    std::vector<std::uint8_t> written = WriteStream(again.Value(), file.Language);
    if (file.Language == Dialect::A) written = WriteFormFile(again.Value().ClassName, written);
    EXPECT_EQ(written, bytes);
}

// The files that come with the library's own text form.
class InteropTextTest : public InteropTest {};

TEST_P(InteropTextTest, FormatMatchesTheLibrarysTextForm) {
    const InteropFile& file = GetParam();
    std::string ours = FormatText(ReadTree(file, ReadBytes(file.Binary())), file.Language);
    std::string theirs = NormalisedLines(ReadText(file.Text()));
    if (file.Name == "b/simthyr_TValuesPlot") {
        // Edition B's library prints an integral extended without a point ("100"), which reads
        // back as an integer; ours keeps the point so the text compiles to the same bytes.
        std::string::size_type at;
        while ((at = ours.find("Extent.XMax = 100.0\n")) != std::string::npos)
            ours.replace(at, 20, "Extent.XMax = 100\n");
    }
    EXPECT_EQ(ours, theirs);
}

TEST_P(InteropTextTest, TextCompilesToTheSameTreeAndBytes) {
    const InteropFile& file = GetParam();
    std::vector<std::uint8_t> bytes = ReadBytes(file.Binary());
    ObjectRecord fromBinary = ReadTree(file, bytes);
    auto parsed = ParseText(ReadText(file.Text()), file.Text().string(), file.Language);
    ASSERT_TRUE(parsed) << parsed.Error().Message();
    ObjectRecord fromText = std::move(parsed).Value();

    if (file.Name == "b/simthyr_TValuesPlot") {
        // The one known difference: the text says "Extent.XMax = 100", an integer, where the
        // designer stored an extended 100 (its text writer drops the point of integral floats;
        // its reader accepts an integer for a float property). Exactly these two properties
        // differ; with their values taken from the binary the rest matches byte for byte.
        std::vector<std::pair<std::string, Property*>> textProperties, binaryProperties;
        Properties(fromText, "", textProperties);
        Properties(fromBinary, "", binaryProperties);
        ASSERT_EQ(textProperties.size(), binaryProperties.size());
        std::vector<std::string> differing;
        for (std::size_t i = 0; i < textProperties.size(); ++i) {
            Property& ours = *textProperties[i].second;
            const Property& original = *binaryProperties[i].second;
            if (ours.Data.Kind == original.Data.Kind) continue;
            differing.push_back(textProperties[i].first + '.' + ours.Name);
            EXPECT_EQ(ours.Data.Kind, ValueKind::Int8);
            EXPECT_EQ(ours.Data.Integer, 100);
            EXPECT_EQ(original.Data.Kind, ValueKind::Extended);
            EXPECT_EQ(ExtendedToDouble(original.Data.ExtendedBytes), 100.0);
            ours.Data = original.Data;
        }
        EXPECT_EQ(differing,
                  (std::vector<std::string>{"ValuesPlot.Panel1.PlotPanel1.Chart1.Extent.XMax",
                                            "ValuesPlot.Panel2.PlotPanel2.Chart2.Extent.XMax"}));
    }
    EXPECT_EQ(TreeDifference(fromBinary, fromText), "");
    std::span<const std::uint8_t> stream = StreamPart(file, bytes);
    std::vector<std::uint8_t> written = WriteStream(fromText, file.Language);
    EXPECT_TRUE(std::equal(stream.begin(), stream.end(), written.begin(), written.end()));
}

TEST_P(InteropTest, OffsetsPointAtTheirBytes) {
    const InteropFile& file = GetParam();
    std::vector<std::uint8_t> bytes = ReadBytes(file.Binary());
    std::span<const std::uint8_t> stream = StreamPart(file, bytes);
    ObjectRecord tree = ReadTree(file, bytes);
    std::vector<std::pair<std::string, Property*>> properties;
    Properties(tree, "", properties);
    for (const auto& [path, property] : properties) {
        ASSERT_LT(property->Offset + 1 + property->Name.size(), stream.size());
        EXPECT_EQ(stream[property->Offset], property->Name.size()) << path << '.' << property->Name;
        EXPECT_EQ(stream[property->Data.Offset], static_cast<std::uint8_t>(property->Data.Kind))
            << path << '.' << property->Name;
    }
}

std::string TestName(const ::testing::TestParamInfo<InteropFile>& info) {
    std::string name = info.param.Name;
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Interop, InteropTest,
                         ::testing::ValuesIn(FilesWhere([](const InteropFile& file) {
                             return file.HasBinary();
                         })),
                         TestName);
INSTANTIATE_TEST_SUITE_P(Interop, InteropTextTest,
                         ::testing::ValuesIn(FilesWhere([](const InteropFile& file) {
                             return file.Held == Forms::BinaryAndText;
                         })),
                         TestName);

// Facts the interop README states about particular files.
struct Reading {
    ObjectRecord Root;
    std::size_t Objects = 0, Depth = 0; // levels below the root
};

void Measure(const ObjectRecord& record, std::size_t depth, Reading& reading) {
    ++reading.Objects;
    reading.Depth = std::max(reading.Depth, depth);
    for (const ObjectRecord& child : record.Children)
        Measure(child, depth + 1, reading);
}

Reading Read(const std::string& name, Dialect dialect) {
    InteropFile file{name, dialect};
    Reading reading{ReadTree(file, ReadBytes(file.Binary()))};
    Measure(reading.Root, 0, reading);
    return reading;
}

class InteropFacts : public ::testing::Test {
protected:
    void SetUp() override { FB_SKIP_WITHOUT_INTEROP(); }
};

// The list above is the folder's whole content, so a file added there is not left untested.
TEST_F(InteropFacts, TheCaseListNamesEveryFileInTheFolder) {
    std::vector<std::string> inFolder, listed;
    for (const char* folder : {"a", "b"})
        for (const auto& entry : std::filesystem::directory_iterator(InteropDir() / folder))
            inFolder.push_back(std::string(folder) + '/' + entry.path().filename().string());
    for (const InteropFile& file : AllFiles) {
        if (file.HasBinary()) listed.push_back(file.Name + ".bin");
        if (file.HasText()) listed.push_back(file.Name + ".txt");
    }
    std::sort(inFolder.begin(), inFolder.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(inFolder, listed);
}

const Property* Find(const ObjectRecord& record, std::string_view name) {
    for (const Property& property : record.Properties)
        if (property.Name == name) return &property;
    return nullptr;
}

// A designer that holds strings as UTF-16 spells a character beyond U+FFFF as its surrogate
// pair; no binary came with this text.
TEST_F(InteropFacts, SurrogatePairsCompileToUtf8AndDecompileAsWritten) {
    InteropFile file{"a/accountsystem_login", Dialect::A, Forms::TextOnly};
    std::string text = ReadText(file.Text());
    auto parsed = ParseText(text, file.Name, file.Language);
    ASSERT_TRUE(parsed) << parsed.Error().Message();
    std::vector<std::pair<std::string, Property*>> properties;
    Properties(parsed.Value(), "", properties);
    std::vector<std::string> beyondAscii;
    for (const auto& [path, property] : properties) {
        const Value& value = property->Data;
        if (value.Kind == ValueKind::Utf8String) beyondAscii.push_back(value.Bytes);
    }
    std::sort(beyondAscii.begin(), beyondAscii.end());
    EXPECT_EQ(beyondAscii, (std::vector<std::string>{"\xE2\x9D\x8C Exit", "\xF0\x9F\x91\x80",
                                                     "\xF0\x9F\x94\x91 Login"}));
    EXPECT_EQ(FormatText(parsed.Value(), file.Language), NormalisedLines(text));
}

TEST_F(InteropFacts, TransformFormHas62ObjectsSixDeep) {
    Reading reading = Read("a/g32_transform_mainunit", Dialect::A);
    EXPECT_EQ(reading.Objects, 62u);
    EXPECT_EQ(reading.Depth, 6u);
}

TEST_F(InteropFacts, InlineRecordAndUnnamedObjects) {
    Reading reading = Read("b/turbobird_TfmViewView", Dialect::B);
    const ObjectRecord& editor = reading.Root.Children[2];
    EXPECT_EQ(editor.Name, "seScript");
    EXPECT_EQ(editor.Flags, Inline);
    ASSERT_EQ(editor.Children.size(), 1u);
    EXPECT_EQ(editor.Children[0].Name, "");
    EXPECT_EQ(editor.Children[0].ClassName, "TSynGutterPartList");
    std::string text = FormatText(reading.Root, Dialect::B);
    EXPECT_NE(text.find("\n  inline seScript: TSynEdit\n"), std::string::npos);
    EXPECT_NE(text.find("\n    inline TSynGutterPartList\n      object TSynGutterLineNumber\n"),
              std::string::npos);
}

TEST_F(InteropFacts, ExtendedScaleIsOne) {
    Reading reading = Read("a/g32_rotate_mainunit", Dialect::A);
    const Property* scale = Find(reading.Root.Children[0], "Scale");
    ASSERT_NE(scale, nullptr);
    ASSERT_EQ(scale->Data.Kind, ValueKind::Extended);
    EXPECT_EQ(ExtendedToDouble(scale->Data.ExtendedBytes), 1.0);
}

TEST_F(InteropFacts, PictureDataKeepsItsPngClassName) {
    Reading reading = Read("b/dargui_TAboutForm", Dialect::B);
    const Property* picture = nullptr;
    for (const ObjectRecord& child : reading.Root.Children)
        if (const Property* found = Find(child, "Picture.Data")) picture = found;
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->Data.Kind, ValueKind::Binary);
    EXPECT_EQ(static_cast<std::uint8_t>(picture->Data.Bytes[0]), 23);
    EXPECT_EQ(picture->Data.Bytes.substr(1, 23), "TPortableNetworkGraphic");
}

TEST_F(InteropFacts, FormFileHeaderNamesTheClassInUpperCase) {
    std::vector<std::uint8_t> bytes = ReadBytes(InteropDir() / "a/amzi_hello_hello.bin");
    auto contents = ReadFormFile(bytes);
    ASSERT_TRUE(contents) << contents.Error().Message();
    EXPECT_EQ(contents.Value().ResourceName, "TFORM1");
    EXPECT_EQ(contents.Value().Stream.size(), bytes.size() - 16);
}

} // namespace
