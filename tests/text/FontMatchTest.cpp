#include "FaceFile.h"
#include "LabelFonts.h"
#include "toolkit/platform/linux/CharsetLanguage.h"

#include <gtest/gtest.h>

namespace {

using Platform::FontRequest;

// Name becomes the last part of the test's name, so it must be unique in its table and hold only
// letters, digits or underscores; the other case structs follow the same rule.
struct LabelCase {
    const char* Name;
    FontRequest Request;
    std::u32string_view Text;
};

class LabelFontMatch : public testing::TestWithParam<LabelCase> {};

TEST_P(LabelFontMatch, ResolvesToAnInstalledFaceCoveringTheText) {
    const auto font = LabelFonts::Open(GetParam().Request);
    // Stops here on an empty path, since FaceFile throws when it cannot open its file.
    ASSERT_FALSE(font->MatchedFile().empty());
    EXPECT_FALSE(font->MatchedFamily().empty());
    const FaceFile face(font->MatchedFile());
    EXPECT_TRUE(face.Covers(GetParam().Text)) << font->MatchedFamily();
    // The Ukrainian letter і is not in the Russian alphabet, so a face with Russian letters alone
    // fails here whatever the label says.
    EXPECT_TRUE(face.Covers(U"\u0456")) << font->MatchedFamily();
    // The flag is read from the file, so a bold request must find a truly bold face and not a
    // regular one to be thickened.
    EXPECT_EQ(face.IsBold(), GetParam().Request.Bold) << font->MatchedFile();
}

INSTANTIATE_TEST_SUITE_P(
    Labels, LabelFontMatch,
    testing::Values(LabelCase{"Reminder", LabelFonts::ReminderFont(), LabelFonts::Reminder},
                    LabelCase{"Plants", LabelFonts::PlantsFont(), LabelFonts::Plants}),
    [](const auto& testCase) { return testCase.param.Name; });

TEST(FontOpen, SecondOpenOfAnEqualRequestReturnsTheSameFont) {
    // Holding the first font keeps it alive, so equal pointers mean one shared object and not a
    // reused address.
    const auto first = LabelFonts::Open(LabelFonts::ReminderFont());
    EXPECT_EQ(LabelFonts::Open(LabelFonts::ReminderFont()), first);
    FontRequest underlined = LabelFonts::ReminderFont();
    underlined.Underline = true;
    // Underlining changes no glyph, yet it is part of what makes two requests equal.
    EXPECT_NE(LabelFonts::Open(underlined), first);
}

TEST(FontOpen, InstalledFaceIsMatchedByNameAndTheVerticalPrefixIsIgnored) {
    // Windows marks faces for vertical writing with a leading "@"; that sign and the spaces around
    // a name must not affect the match.
    for (const char* face : {"DejaVu Serif", "@DejaVu Serif", "  DejaVu Serif "}) {
        FontRequest request;
        request.Face = face;
        EXPECT_EQ(LabelFonts::Open(request)->MatchedFamily(), "DejaVu Serif") << face;
    }
}

struct PitchCase {
    const char* Name;
    const char* Face;
    Platform::Pitch Pitch;
    // Stated separately from Pitch because Default names no pitch of its own; the table expects a
    // proportional face for it.
    bool FixedPitch;
};

class PitchMatch : public testing::TestWithParam<PitchCase> {};

TEST_P(PitchMatch, PicksAFaceOfThatPitch) {
    FontRequest request;
    request.Face = GetParam().Face;
    request.Pitch = GetParam().Pitch;
    request.Charset = Platform::Charset::Russian;
    const auto font = LabelFonts::Open(request);
    const FaceFile face(font->MatchedFile());
    EXPECT_EQ(face.IsFixedPitch(), GetParam().FixedPitch) << font->MatchedFamily();
    EXPECT_TRUE(face.Covers(LabelFonts::Plants)) << font->MatchedFamily();
}

INSTANTIATE_TEST_SUITE_P(
    Table, PitchMatch,
    testing::Values(
        PitchCase{"FixedUnknownFace", "MS Sans Serif", Platform::Pitch::Fixed, true},
        PitchCase{"FixedNoFace", "", Platform::Pitch::Fixed, true},
        PitchCase{"FixedVerticalFace", "@Arial Unicode MS", Platform::Pitch::Fixed, true},
        PitchCase{"VariableUnknownFace", "MS Sans Serif", Platform::Pitch::Variable, false},
        PitchCase{"VariableNoFace", "", Platform::Pitch::Variable, false},
        PitchCase{"DefaultUnknownFace", "MS Sans Serif", Platform::Pitch::Default, false}),
    [](const auto& testCase) { return testCase.param.Name; });

struct CharsetCase {
    const char* Name;
    // A plain int, so that the table can include 99, a number without a named charset.
    int Charset;
    std::string_view Language;
};

class CharsetMapping : public testing::TestWithParam<CharsetCase> {};

TEST_P(CharsetMapping, NamesTheFontconfigLanguage) {
    EXPECT_EQ(Platform::LanguageForCharset(GetParam().Charset), GetParam().Language);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CharsetMapping,
    testing::Values(CharsetCase{"Russian", Platform::Charset::Russian, "ru"},
                    CharsetCase{"Default", Platform::Charset::Default, ""},
                    CharsetCase{"Ansi", Platform::Charset::Ansi, "en"},
                    CharsetCase{"EastEurope", Platform::Charset::EastEurope, "pl"},
                    CharsetCase{"Greek", Platform::Charset::Greek, "el"},
                    CharsetCase{"Turkish", Platform::Charset::Turkish, "tr"},
                    CharsetCase{"Hebrew", Platform::Charset::Hebrew, "he"},
                    CharsetCase{"ShiftJis", Platform::Charset::ShiftJis, "ja"},
                    CharsetCase{"Symbol", Platform::Charset::Symbol, ""},
                    CharsetCase{"Oem", Platform::Charset::Oem, ""}, CharsetCase{"Unknown", 99, ""}),
    [](const auto& testCase) { return testCase.param.Name; });

struct LanguageCase {
    const char* Name;
    int Charset;
    std::u32string_view Letters;
};

class CharsetMatch : public testing::TestWithParam<LanguageCase> {};

TEST_P(CharsetMatch, UnknownFaceFallsBackToAFaceForTheLanguage) {
    FontRequest request;
    request.Face = "MS Sans Serif";
    request.Charset = GetParam().Charset;
    const auto font = LabelFonts::Open(request);
    // One missing letter is enough to fail. The Turkish letters, for instance, all lie outside
    // Latin-1, so a face limited to Western European text does not pass.
    EXPECT_TRUE(FaceFile(font->MatchedFile()).Covers(GetParam().Letters)) << font->MatchedFamily();
}

INSTANTIATE_TEST_SUITE_P(
    Table, CharsetMatch,
    testing::Values(LanguageCase{"Russian", Platform::Charset::Russian, U"ЖЩЯжщяЁё"},
                    LanguageCase{"Greek", Platform::Charset::Greek, U"ΑΒΓαβγΩω"},
                    LanguageCase{"EastEurope", Platform::Charset::EastEurope, U"ąćęłńóśźż"},
                    LanguageCase{"Turkish", Platform::Charset::Turkish, U"ğışĞİŞ"}),
    [](const auto& testCase) { return testCase.param.Name; });

} // namespace
