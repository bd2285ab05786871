// The two board descriptions: what the build compiles them to, what a reader finds in them,
// and how a broken one fails.

#include "tests/board/BoardFixture.h"
#include "toolkit/converter/BinaryWriter.h"
#include "toolkit/converter/TextParser.h"
#include "toolkit/converter/TextWriter.h"
#include "toolkit/platform/Platform.h"
#include "toolkit/streaming/BinaryReader.h"
#include "toolkit/streaming/FormBuilder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Streaming::Dialect;
using Streaming::ErrorKind;

// Reads in binary mode so that no line ends are translated, which the byte comparisons depend on.
// A file that cannot be opened records a failure under its path and gives an empty string, and the
// test goes on.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// The pictures as the descriptions name them, from their folder.
const std::vector<Converter::FileReference>& Pictures() {
    static const std::vector<Converter::FileReference> pictures = [] {
        std::vector<Converter::FileReference> list;
        for (int id = 0; id < 6; ++id) {
            const std::string path = "../../assets/P" + std::to_string(id) + ".jpg";
            list.push_back({path, ReadFile(FB_DESCRIPTIONS_DIR "/" + path)});
        }
        return list;
    }();
    return pictures;
}

struct DescriptionFiles {
    EditionId Edition;
    Dialect StreamDialect;
    std::string Text;
    std::string Stream;
};

const DescriptionFiles Descriptions[] = {
    {EditionId::A, Dialect::A, FB_DESCRIPTIONS_DIR "/unit1-a.fbform", FB_STREAM_A},
    {EditionId::B, Dialect::B, FB_DESCRIPTIONS_DIR "/unit1-b.fbform", FB_STREAM_B},
};

void PrintTo(const DescriptionFiles& d, std::ostream* out) {
    *out << Name(d.Edition);
}

class Description : public testing::TestWithParam<DescriptionFiles> {};

TEST_P(Description, CompilesToAStreamThatTurnsBackIntoTheSameText) {
    const DescriptionFiles& d = GetParam();
    const std::string stream = ReadFile(d.Stream);
    ASSERT_EQ(stream.substr(0, 4), "TPF0");
    auto record = Streaming::ReadStream(Bytes(stream), d.StreamDialect);
    ASSERT_TRUE(record) << record.Error().Message();
    EXPECT_EQ(Converter::FormatText(record.Value(), d.StreamDialect, Pictures()), ReadFile(d.Text));
    EXPECT_EQ(Converter::WriteStream(record.Value(), d.StreamDialect), Bytes(stream));
}

// Links the build step to the run time: the resource found under this name in the edition's module
// must hold the same bytes as the compiled file.
TEST_P(Description, IsTheStreamTheProgramFindsAsTFORM1) {
    const DescriptionFiles& d = GetParam();
    const TResourceModule& module =
        d.Edition == EditionId::A ? EditionA::BoardResources : EditionB::BoardResources;
    const auto linked = Platform::FindResourceBytes(module, "TFORM1");
    ASSERT_TRUE(linked);
    EXPECT_EQ(std::vector<std::uint8_t>(linked->begin(), linked->end()), Bytes(ReadFile(d.Stream)));
    // A name that is not there must give nothing, so the match above cannot come from a lookup
    // that ignores the name.
    EXPECT_FALSE(Platform::FindResourceBytes(module, "TFORM2"));
}

INSTANTIATE_TEST_SUITE_P(BothEditions, Description, testing::ValuesIn(Descriptions),
                         [](const auto& test) { return std::string(Name(test.param.Edition)); });

// Each stored value as the text form writes it: "Name = value".
std::vector<std::string> StoredValues(const Streaming::ObjectRecord& record, Dialect dialect) {
    Streaming::ObjectRecord alone = record;
    alone.Children.clear();
    std::istringstream text(Converter::FormatText(alone, dialect, Pictures()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        if (line.rfind("  ", 0) == 0) lines.push_back(line.substr(2));
    return lines;
}

struct StoredComponent {
    const char* ClassName;
    const char* Name;
    std::vector<std::string> Values;
};

// The boards as designed: classes, names and order of the components and every stored value.
const std::vector<StoredComponent> BoardA = {
    {"TForm1",
     "Form1",
     {"Left = 344", "Top = 50",
      "Caption = "
      "#1058#1091#1090' '#1074#1080' '#1084#1086#1078#1077#1090#1077' "
      "'#1087#1086#1079#1085#1072#1095#1080#1090#1080' "
      "'#1072#1074#1090#1086#1088#1072",
      "ClientHeight = 553", "ClientWidth = 518", "Color = clBtnFace",
      "Font.Charset = DEFAULT_CHARSET", "Font.Color = clWindowText", "Font.Height = -11",
      "Font.Name = 'MS Sans Serif'", "Font.Style = []", "OldCreateOrder = False",
      "PixelsPerInch = 96", "TextHeight = 13"}},
    {"TImage",
     "Image1",
     {"Left = 0", "Top = 0", "Width = 518", "Height = 553", "Align = alClient",
      "Picture.Data = {'TJPEGImage' @'../../assets/P0.jpg'}", "Stretch = True"}},
    {"TImage",
     "Image2",
     {"Left = 296", "Top = 72", "Width = 57", "Height = 57",
      "Picture.Data = {'TJPEGImage' @'../../assets/P1.jpg'}", "Stretch = True",
      "OnClick = Image2Click"}},
    {"TImage",
     "Image3",
     {"Left = 128", "Top = 208", "Width = 65", "Height = 65",
      "Picture.Data = {'TJPEGImage' @'../../assets/P2.jpg'}", "Stretch = True",
      "OnClick = Image3Click"}},
    {"TImage",
     "Image4",
     {"Left = 312", "Top = 352", "Width = 65", "Height = 105",
      "Picture.Data = {'TJPEGImage' @'../../assets/P3.jpg'}", "Stretch = True",
      "OnClick = Image4Click"}},
    {"TImage",
     "Image5",
     {"Left = 152", "Top = 72", "Width = 65", "Height = 57",
      "Picture.Data = {'TJPEGImage' @'../../assets/P4.jpg'}", "Stretch = True",
      "OnClick = Image5Click"}},
    {"TImage",
     "Image6",
     {"Left = 144", "Top = 328", "Width = 73", "Height = 81",
      "Picture.Data = {'TJPEGImage' @'../../assets/P5.jpg'}", "Stretch = True",
      "OnClick = Image6Click"}},
    {"TLabel",
     "Label1",
     {"Left = 32", "Top = 0", "Width = 11", "Height = 37", "Color = clWhite",
      "Font.Charset = DEFAULT_CHARSET", "Font.Color = clLime", "Font.Height = -32",
      "Font.Name = 'MS Sans Serif'", "Font.Style = [fsBold]", "ParentColor = False",
      "ParentFont = False"}},
};

// The order of values differs from edition A's, with Height between Left and Top. The doubled
// quote in the form's caption is how the text form writes a single one, and the picture numbers do
// not follow the control numbers: Image2 holds P2, Image4 holds P1.
const std::vector<StoredComponent> BoardB = {
    {"TForm1",
     "Form1",
     {"Left = 342", "Height = 428", "Top = 150", "Width = 425",
      "Caption = 'Ваше прізіище, ім''я та клас'", "ClientHeight = 428", "ClientWidth = 425",
      "LCLVersion = '1.6.4.0'"}},
    {"TImage",
     "Image1",
     {"Left = 0", "Height = 428", "Top = 0", "Width = 425", "Align = alClient",
      "Picture.Data = {'TJpegImage' @'../../assets/P0.jpg'}", "Stretch = True"}},
    {"TImage",
     "Image2",
     {"Left = 125", "Height = 47", "Top = 63", "Width = 42", "OnClick = Image2Click",
      "Picture.Data = {'TJpegImage' @'../../assets/P2.jpg'}", "Stretch = True"}},
    {"TImage",
     "Image3",
     {"Left = 246", "Height = 62", "Top = 48", "Width = 46", "OnClick = Image3Click",
      "Picture.Data = {'TJpegImage' @'../../assets/P3.jpg'}", "Stretch = True"}},
    {"TImage",
     "Image4",
     {"Left = 125", "Height = 59", "Top = 169", "Width = 69", "OnClick = Image4Click",
      "Picture.Data = {'TJpegImage' @'../../assets/P1.jpg'}", "Stretch = True"}},
    {"TImage",
     "Image5",
     {"Left = 216", "Height = 63", "Top = 162", "Width = 48", "OnClick = Image5Click",
      "Picture.Data = {'TJpegImage' @'../../assets/P5.jpg'}", "Stretch = True"}},
    {"TImage",
     "Image6",
     {"Left = 160", "Height = 66", "Top = 263", "Width = 62", "OnClick = Image6Click",
      "Picture.Data = {'TJpegImage' @'../../assets/P4.jpg'}", "Stretch = True"}},
    {"TLabel",
     "Label1",
     {"Left = 31", "Height = 28", "Top = 15", "Width = 64", "Caption = 'Label1'",
      "Font.CharSet = RUSSIAN_CHARSET", "Font.Color = clRed", "Font.Height = -21",
      "Font.Name = '@Arial Unicode MS'", "Font.Pitch = fpVariable", "Font.Quality = fqDraft",
      "ParentColor = False", "ParentFont = False"}},
};

// Compares the record tree with the table, where entry 0 is the form and entry i is its child i -
// 1.
TEST_P(Description, HoldsTheBoardAsDesigned) {
    const DescriptionFiles& d = GetParam();
    const auto& expected = d.Edition == EditionId::A ? BoardA : BoardB;
    auto record = Streaming::ReadStream(Bytes(ReadFile(d.Stream)), d.StreamDialect);
    ASSERT_TRUE(record);
    const Streaming::ObjectRecord& root = record.Value();
    // Must stop the test on a mismatch, or the loop could index past the children.
    ASSERT_EQ(root.Children.size() + 1, expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Streaming::ObjectRecord& r = i == 0 ? root : root.Children[i - 1];
        EXPECT_EQ(r.ClassName, expected[i].ClassName);
        EXPECT_EQ(r.Name, expected[i].Name);
        EXPECT_EQ(StoredValues(r, d.StreamDialect), expected[i].Values) << expected[i].Name;
        EXPECT_TRUE(r.Children.empty() || i == 0);
    }
}

// The bytes are UTF-8 in both streams, but the value kinds differ: edition A marks the string as
// Utf8String, edition B uses the plain String kind.
TEST(DescriptionStrings, CaptionsAreStoredAsUtf8Bytes) {
    for (const DescriptionFiles& d : Descriptions) {
        auto record = Streaming::ReadStream(Bytes(ReadFile(d.Stream)), d.StreamDialect);
        ASSERT_TRUE(record);
        // Caption is the third stored property in edition A and the fifth in edition B; the name
        // check below guards these positions.
        const Streaming::Property& caption =
            record.Value().Properties[d.Edition == EditionId::A ? 2 : 4];
        ASSERT_EQ(caption.Name, "Caption");
        EXPECT_EQ(caption.Data.Kind, d.Edition == EditionId::A ? Streaming::ValueKind::Utf8String
                                                               : Streaming::ValueKind::String);
        EXPECT_EQ(caption.Data.Bytes, d.Edition == EditionId::A ? "Тут ви можете позначити автора"
                                                                : "Ваше прізіище, ім'я та клас");
    }
}

TEST(DescriptionPictures, EachControlCarriesItsClassNameAndTheJpegFileUnchanged) {
    for (const DescriptionFiles& d : Descriptions) {
        auto record = Streaming::ReadStream(Bytes(ReadFile(d.Stream)), d.StreamDialect);
        ASSERT_TRUE(record);
        const std::string className = d.Edition == EditionId::A ? "TJPEGImage" : "TJpegImage";
        // Entry i is the number of the file that Image i + 1 holds, so in edition B Image4 (i = 3)
        // must carry P1.jpg.
        const std::array<int, 6> assets =
            d.Edition == EditionId::A ? std::array{0, 1, 2, 3, 4, 5} : std::array{0, 2, 3, 1, 5, 4};
        for (int i = 0; i < 6; ++i) {
            const auto& properties = record.Value().Children[i].Properties;
            const auto data = std::find_if(properties.begin(), properties.end(),
                                           [](const auto& p) { return p.Name == "Picture.Data"; });
            ASSERT_NE(data, properties.end());
            ASSERT_EQ(data->Data.Kind, Streaming::ValueKind::Binary);
            const std::string& file = Pictures()[assets[i]].Bytes;
            // Rebuilds the payload: a length byte and the class name first, then the file size and
            // the file. Both class names have ten characters, so the first byte is 10 and the file
            // starts at offset 15.
            std::string expected(1, static_cast<char>(className.size()));
            expected += className;
            // The size takes four bytes, lowest first: a file of 70000 bytes (0x11170) gives 70 11
            // 01 00 in hexadecimal.
            for (int shift = 0; shift < 32; shift += 8)
                expected += static_cast<char>((file.size() >> shift) & 0xFF);
            expected += file;
            // Exactly one payload: class name, length, the file from its SOI to its EOI marker.
            EXPECT_EQ(data->Data.Bytes, expected) << "Image" << i + 1;
            EXPECT_EQ(data->Data.Bytes.size(), 1 + className.size() + 4 + file.size());
            EXPECT_EQ(file.substr(0, 2), "\xFF\xD8");
            EXPECT_EQ(file.substr(file.size() - 2), "\xFF\xD9");
        }
    }
}

// A description with one line changed, compiled to binary, built into edition A's form.
struct BrokenCase {
    const char* Name;
    // The first place where this occurs in the text is replaced, so it must be long enough to
    // reach the right component.
    const char* Original;
    const char* Replacement;
    ErrorKind Kind;
    // Where the error must point: the form's name, then the component's if the fault is in one,
    // joined by a dot.
    const char* Path;
    const char* Property;
    // Part of the message, where it must name the value.
    const char* Detail = "";
};

const BrokenCase BrokenDescriptions[] = {
    {"ButtonForImage", "object Image3: TImage", "object Image3: TButton", ErrorKind::UnknownClass,
     "Form1.Image3", ""},
    {"LabelForImage", "object Image3: TImage", "object Image3: TLabel", ErrorKind::UnknownClass,
     "Form1.Image3", ""},
    {"MisspeltProperty", "    Stretch = True\n    OnClick = Image4Click",
     "    Strech = True\n    OnClick = Image4Click", ErrorKind::UnknownProperty, "Form1.Image4",
     "Strech"},
    {"MisspeltFontMember", "Font.Style = [fsBold]", "Font.Styles = [fsBold]",
     ErrorKind::UnknownProperty, "Form1.Label1", "Font.Styles"},
    {"MemberOfAnInteger", "Left = 32", "Left.X = 32", ErrorKind::UnknownProperty, "Form1.Label1",
     "Left.X"},
    {"UnknownHandler", "OnClick = Image5Click", "OnClick = Image7Click", ErrorKind::UnknownHandler,
     "Form1.Image5", "OnClick"},
    {"StringForInteger", "Left = 296", "Left = '296'", ErrorKind::WrongValueKind, "Form1.Image2",
     "Left"},
    {"IntegerForBoolean", "Stretch = True\n    OnClick = Image6Click",
     "Stretch = 1\n    OnClick = Image6Click", ErrorKind::WrongValueKind, "Form1.Image6",
     "Stretch"},
    {"IntegerForFont", "Font.Height = -11", "Font = -11", ErrorKind::WrongValueKind, "Form1",
     "Font"},
    {"UnknownAlignment", "Align = alClient", "Align = alMiddle", ErrorKind::BadValue,
     "Form1.Image1", "Align"},
    {"UnknownFontStyle", "Font.Style = [fsBold]", "Font.Style = [fsBold, fsWide]",
     ErrorKind::BadValue, "Form1.Label1", "Font.Style"},
    {"TopPastInt32", "Top = 50", "Top = 3000000000", ErrorKind::BadValue, "Form1", "Top"},
    // A property read and not used still takes only values of its type.
    {"StringForTextHeight", "TextHeight = 13", "TextHeight = '13'", ErrorKind::WrongValueKind,
     "Form1", "TextHeight"},
    {"IntegerForOldCreateOrder", "OldCreateOrder = False", "OldCreateOrder = 0",
     ErrorKind::WrongValueKind, "Form1", "OldCreateOrder"},
    // A name or an integer: an integer the type cannot hold is refused, not wrapped.
    {"CharsetPastByte", "  Font.Charset = DEFAULT_CHARSET\n  Font.Color = clWindowText",
     "  Font.Charset = 300\n  Font.Color = clWindowText", ErrorKind::BadValue, "Form1",
     "Font.Charset", "300 out of range 0..255"},
    {"NegativeCharset", "  Font.Charset = DEFAULT_CHARSET\n  Font.Color = clWindowText",
     "  Font.Charset = -1\n  Font.Color = clWindowText", ErrorKind::BadValue, "Form1",
     "Font.Charset", "-1 out of range 0..255"},
    {"ColourPastInt32", "Color = clWhite", "Color = 4294967296", ErrorKind::BadValue,
     "Form1.Label1", "Color", "4294967296 out of range -2147483648..2147483647"},
};

void PrintTo(const BrokenCase& c, std::ostream* out) {
    *out << c.Replacement;
}

class BrokenDescription : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenDescription, FailsWithOneErrorSayingWhatAndWhere) {
    const BrokenCase& c = GetParam();
    std::string text = ReadFile(FB_DESCRIPTIONS_DIR "/unit1-a.fbform");
    const std::size_t at = text.find(c.Original);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string_view(c.Original).size(), c.Replacement);
    const Converter::FileReader reader =
        [](std::string_view path) -> Result<std::string, Converter::FileReadError> {
        return ReadFile(FB_DESCRIPTIONS_DIR "/" + std::string(path));
    };
    auto parsed = Converter::ParseText(text, "broken.fbform", Dialect::A, &reader);
    ASSERT_TRUE(parsed) << parsed.Error().Message();
    const std::vector<std::uint8_t> stream = Converter::WriteStream(parsed.Value(), Dialect::A);
    auto record = Streaming::ReadStream(stream, Dialect::A);
    ASSERT_TRUE(record);

    TApplication application(LibraryProfileA);
    application.SetBackend(std::make_unique<Platform::Offscreen::OffscreenBackend>());
    EditionA::TForm1 form(&application);
    auto built = Streaming::BuildComponents(record.Value(), form, {});
    ASSERT_FALSE(built);
    const Streaming::StreamError& error = built.Error();
    EXPECT_EQ(error.Kind, c.Kind) << error.Message();
    EXPECT_EQ(error.ComponentPath, c.Path);
    EXPECT_EQ(error.Property, c.Property);
    EXPECT_GT(error.Offset, 4u);
    EXPECT_LT(error.Offset, stream.size());
    EXPECT_NE(error.Message().find(c.Path), std::string::npos) << error.Message();
    EXPECT_NE(error.Message().find(c.Detail), std::string::npos) << error.Message();
}

INSTANTIATE_TEST_SUITE_P(EditionA, BrokenDescription, testing::ValuesIn(BrokenDescriptions),
                         [](const auto& test) { return std::string(test.param.Name); });

// A form class whose module carries no description.
extern const TResourceModule NoResources;
const TResourceModule NoResources{};

// Has the same name as the editions' forms but lies in its own unnamed namespace, so it is a
// separate class; the messages below carry its name.
class TForm1 : public TForm {
    FB_CLASS()
public:
    using TForm::TForm;
};

} // namespace

FB_CLASS_INFO(TForm1, TForm, .Module = &NoResources)

namespace {

// Edition A's library gives the same error whatever the flag says, while edition B's gives an
// error only when a resource is required and an empty form otherwise.
TEST(MissingDescription, EachEditionsLibraryNamesTheClass) {
    struct Case {
        const TLibraryProfile* Profile;
        bool Required;
        const char* Message;
    } cases[] = {
        {&LibraryProfileA, false, "Resource TForm1 not found"},
        {&LibraryProfileA, true, "Resource TForm1 not found"},
        {&LibraryProfileB, true,
         "Form resource TForm1 not found. For resourceless forms CreateNew constructor must be "
         "used. See the global variable RequireDerivedFormResource."},
        {&LibraryProfileB, false, ""}, // an empty form, as the library allows then
    };
    for (const Case& c : cases) {
        TApplication application(*c.Profile);
        application.SetBackend(std::make_unique<Platform::Offscreen::OffscreenBackend>());
        // Set before the form is created, since creation is where the flag has its effect; it is a
        // global, not part of the application or its profile.
        RequireDerivedFormResource = c.Required;
        TForm1* form = nullptr;
        auto created = application.TryCreateForm(form);
        EXPECT_EQ(created ? "" : created.Error().Message(), c.Message);
        if (!created) {
            EXPECT_EQ(created.Error().Kind, TFormErrorKind::MissingDescription);
        }
        // A failed creation must leave the pointer null, and a successful one must set it.
        EXPECT_EQ(form != nullptr, !*c.Message);
    }
}

} // namespace
