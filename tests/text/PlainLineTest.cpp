// Lines laid out without HarfBuzz: wherever the plain layout says shaping would leave a line as
// it is, HarfBuzz itself, shaping the same line in the same face, gives the same glyphs at the
// same pen positions; and the boards' texts are such lines in the faces the boards match.

#include "toolkit/platform/linux/PlainLine.h"

#include "LabelFonts.h"
#include "toolkit/platform/Platform.h"
#include "toolkit/platform/linux/CharsetLanguage.h"
#include "toolkit/platform/linux/FaceChain.h"
#include "toolkit/platform/linux/FontLibrary.h"
#include "toolkit/platform/linux/HarfBuzzLibrary.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Platform::PlacedGlyph;
using Platform::SizedFace;

const std::u32string_view ReminderTextsA[] = {
    U"Не забудь про тренування о 18", U"О 19 мама приходить", U"Полити квіти!!!", U"Зробити уроки",
    U"Обід в мультиварці!!",
};
const std::u32string_view LabelTextsB[] = {
    U"Label1",
    U"Полити квіти",
    U"Випити вітаміни під час обіду",
    U"Обід в муультиварці",
    U"Завтра контрольна з німецької",
    U"Тренування о 17",
};

std::u32string Between(char32_t first, char32_t last) {
    std::u32string text;
    for (char32_t c = first; c <= last; ++c)
        text.push_back(c);
    return text;
}

// Besides the boards' texts: whole repertoires, and lines that real faces kern and join.
std::vector<std::u32string> TextsToCompare() {
    std::vector<std::u32string> texts(std::begin(ReminderTextsA), std::end(ReminderTextsA));
    texts.insert(texts.end(), std::begin(LabelTextsB), std::end(LabelTextsB));
    texts.push_back(Between(U' ', U'~'));
    texts.push_back(Between(U'\u0400', U'\u045F') + U"Ґґ");
    std::u32string latin1 = Between(U'\u00A1', U'\u00FF');
    std::erase(latin1, U'\u00AD');
    texts.push_back(latin1);
    texts.push_back(U"AVATAR To Wa fi ff ffi Tr.");
    texts.push_back(U"LT Ty Yo P, F. V; “Quoted” – dashes — ’s … №");
    texts.push_back(U"ім\u02BCя, Ґанок; Їжак — «цитата»");
    return texts;
}

// No language, those mapped to a language system of their own, and one that counts them all.
constexpr std::string_view Languages[] = {"", "en", "ru", "uk", "de"};

std::vector<Platform::FaceSource> InstalledFaces() {
    std::vector<Platform::FaceSource> faces;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        int index = 0;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        (void)FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
        (void)FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family);
        faces.push_back({reinterpret_cast<const char*>(file), index,
                         family ? reinterpret_cast<const char*>(family) : ""});
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return faces;
}

std::string Described(const std::vector<PlacedGlyph>& glyphs) {
    std::ostringstream out;
    for (const PlacedGlyph& glyph : glyphs)
        out << glyph.Index << '@' << glyph.X << ',' << glyph.Y << ' ';
    return out.str();
}

std::vector<PlacedGlyph> Plain(SizedFace& face, std::u32string_view text, int& width) {
    std::vector<PlacedGlyph> glyphs;
    width = 0;
    Platform::PlaceAsIs(face, text, width,
                        [&](const PlacedGlyph& glyph) { glyphs.push_back(glyph); });
    return glyphs;
}

int Pixels(hb_position_t subpixels) {
    return (subpixels + 32) >> 6;
}

// The script of the text's first letter.
hb_script_t ScriptOf(std::u32string_view text) {
    for (const char32_t c : text)
        if (const hb_script_t script = hb_unicode_script(hb_unicode_funcs_get_default(), c);
            script != HB_SCRIPT_COMMON)
            return script;
    return HB_SCRIPT_COMMON;
}

// HarfBuzz's own result for the line, pens rounded to whole pixels as the program draws them.
std::vector<PlacedGlyph> Shaped(SizedFace& face, std::u32string_view text, hb_script_t script,
                                std::string_view language, int& width) {
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_codepoints(buffer, reinterpret_cast<const hb_codepoint_t*>(text.data()),
                             static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, script);
    if (!language.empty())
        hb_buffer_set_language(
            buffer, hb_language_from_string(language.data(), static_cast<int>(language.size())));
    hb_shape(face.Shaper(), buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    std::vector<PlacedGlyph> glyphs;
    width = 0;
    for (unsigned i = 0; i < count; ++i) {
        glyphs.push_back({&face, infos[i].codepoint, width + Pixels(positions[i].x_offset),
                          Pixels(positions[i].y_offset)});
        width += Pixels(positions[i].x_advance) + face.AdvanceExtra();
    }
    hb_buffer_destroy(buffer);
    return glyphs;
}

class PlainLine : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Platform::SharedFreeType()) << "the font system did not start";
        ASSERT_EQ(Platform::LoadHarfBuzz(), "");
    }
    std::unique_lock<std::mutex> FLock = Platform::LockFonts();
};

TEST_F(PlainLine, WhereItAcceptsAFaceHarfBuzzPlacesTheSameGlyphsAtTheSamePens) {
    const std::vector<std::u32string> texts = TextsToCompare();
    const std::vector<Platform::FaceSource> faces = InstalledFaces();
    ASSERT_FALSE(faces.empty());
    int accepted = 0;
    int declined = 0;
    for (const Platform::FaceSource& source : faces)
        for (const int pixels : {11, 21, 32})
            for (const bool monochrome : {false, true}) {
                auto file = Platform::OpenFaceFile(source);
                if (!file) continue;
                auto sized =
                    SizedFace::Create(source, std::move(file).Value(), pixels * 64, monochrome);
                if (!sized) continue; // a bitmap face: fontconfig lists those too
                SizedFace& face = *sized.Value();
                for (const std::string_view language : Languages)
                    for (const std::u32string& text : texts) {
                        if (!Platform::ShapesAsIs(face, text, language)) {
                            ++declined;
                            continue;
                        }
                        ++accepted;
                        int plainWidth = 0;
                        const std::string plain = Described(Plain(face, text, plainWidth));
                        // As one run in the text's script, and as one of common characters.
                        for (const hb_script_t script : {ScriptOf(text), HB_SCRIPT_COMMON}) {
                            int shapedWidth = 0;
                            EXPECT_EQ(plain,
                                      Described(Shaped(face, text, script, language, shapedWidth)))
                                << source.File << " #" << source.Index << " at " << pixels << " px"
                                << (monochrome ? ", monochrome" : "") << ", language '" << language
                                << "', text of " << text.size() << " characters from U+" << std::hex
                                << unsigned(text[0]);
                            EXPECT_EQ(plainWidth, shapedWidth) << source.File;
                        }
                    }
            }
    // Both answers come up on the faces here, so neither side of the comparison is empty.
    EXPECT_GT(accepted, 0);
    EXPECT_GT(declined, 0);
}

struct BoardFaceCase {
    const char* Name;
    Platform::FontRequest Request;
    std::span<const std::u32string_view> Texts;
};

void PrintTo(const BoardFaceCase& c, std::ostream* out) {
    *out << c.Name;
}

class BoardFace : public PlainLine, public testing::WithParamInterface<BoardFaceCase> {};

TEST_P(BoardFace, TakesEveryTextOfTheBoardAndDeclinesKerningAndLigatures) {
    auto faces = Platform::FaceChain::Open(GetParam().Request);
    ASSERT_TRUE(faces) << faces.Error().Message;
    SizedFace& face = faces.Value()->Primary();
    const std::string_view language = Platform::LanguageForCharset(GetParam().Request.Charset);
    for (const std::u32string_view text : GetParam().Texts)
        EXPECT_TRUE(Platform::ShapesAsIs(face, text, language)) << face.Source().File;
    EXPECT_FALSE(Platform::ShapesAsIs(face, U"AVATAR To Wa fi ff", language)) << face.Source().File;
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardFace,
                         testing::Values(BoardFaceCase{"A", LabelFonts::ReminderFont(),
                                                       ReminderTextsA},
                                         BoardFaceCase{"B", LabelFonts::PlantsFont(), LabelTextsB}),
                         [](const auto& test) { return std::string(test.param.Name); });

} // namespace
