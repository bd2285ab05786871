// The reading of a face's layout tables: which glyphs and neighbours a rule touches, and that
// tables it cannot follow are refused whole, never read past their end.

#include "toolkit/platform/linux/ShapingTables.h"

#include "LabelFonts.h"
#include "toolkit/platform/Platform.h"
#include "toolkit/platform/linux/FaceChain.h"

#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Platform::ShapingTables;
using Bytes = std::vector<std::uint8_t>;

constexpr Platform::LanguageSystems NoLanguage{};

// A GSUB or GPOS table of one script ('latn', its default language system) with one feature of
// one lookup of one subtable, whose 16-bit words follow from byte 56 on.
Bytes OneRule(std::uint32_t tag, unsigned type, unsigned flags,
              const std::vector<unsigned>& subtable) {
    std::vector<unsigned> words = {
        1,
        0,
        10,
        30,
        44, // version 1.0; script, feature and lookup lists
        1,
        'l' << 8 | 'a',
        't' << 8 | 'n',
        8, // one script
        4,
        0, // its default language system, no others
        0,
        0xFFFF,
        1,
        0, // no required feature; feature 0
        1,
        tag >> 16,
        tag & 0xFFFF,
        8, // one feature
        0,
        1,
        0, // of lookup 0
        1,
        4, // one lookup
        type,
        flags,
        1,
        8, // of one subtable
    };
    words.insert(words.end(), subtable.begin(), subtable.end());
    Bytes bytes;
    for (const unsigned word : words) {
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
        bytes.push_back(static_cast<std::uint8_t>(word));
    }
    return bytes;
}

// Glyph 5 becomes glyph 6 (single substitution, format 1: coverage at 6, delta 1).
const std::vector<unsigned> SingleSubstitution = {1, 6, 1, /* coverage */ 1, 1, 5};
// Glyph 5 then 7 closer by 50 units; glyph 5 then 6 by nothing.
const std::vector<unsigned> PairAdjustment = {1,
                                              12,
                                              4,
                                              0,
                                              1,
                                              18,
                                              /* coverage */ 1,
                                              1,
                                              5,
                                              /* pair set */ 2,
                                              6,
                                              0,
                                              7,
                                              0xFFCE};
// Glyph 5 replaced where glyph 8 follows it (chained, of coverages: none before, one input,
// one after, no nested lookups).
const std::vector<unsigned> ChainedRule = {3,
                                           0,
                                           1,
                                           14,
                                           1,
                                           20,
                                           0,
                                           /* input */ 1,
                                           1,
                                           5,
                                           /* lookahead */ 1,
                                           1,
                                           8};

std::optional<ShapingTables> Substitutions(const Bytes& gsub) {
    return ShapingTables::Read(gsub, {}, {}, NoLanguage);
}

TEST(ShapingTables, TouchOnlyWhatARuleCovers) {
    const auto single =
        Substitutions(OneRule(Platform::OpenTypeTag("liga"), 1, 0, SingleSubstitution));
    ASSERT_TRUE(single);
    EXPECT_TRUE(single->Touches(5));
    EXPECT_FALSE(single->Touches(6));
    EXPECT_FALSE(single->Touches(6, 4));

    const auto pairs = ShapingTables::Read(
        {}, OneRule(Platform::OpenTypeTag("kern"), 2, 0, PairAdjustment), {}, NoLanguage);
    ASSERT_TRUE(pairs);
    EXPECT_FALSE(pairs->Touches(5));
    EXPECT_FALSE(pairs->Touches(5, 6)) << "a value of nothing moves nothing";
    EXPECT_TRUE(pairs->Touches(5, 7));
    EXPECT_FALSE(pairs->Touches(7, 5));

    const auto chained = Substitutions(OneRule(Platform::OpenTypeTag("calt"), 6, 0, ChainedRule));
    ASSERT_TRUE(chained);
    EXPECT_FALSE(chained->Touches(5));
    EXPECT_TRUE(chained->Touches(5, 8));
    EXPECT_FALSE(chained->Touches(5, 6));
    EXPECT_FALSE(chained->Touches(8, 5));
    // Skipping ligatures, the rule could find its glyph 8 further on: it touches glyph 5 alone.
    const auto skipping =
        Substitutions(OneRule(Platform::OpenTypeTag("calt"), 6, 0x4, ChainedRule));
    ASSERT_TRUE(skipping);
    EXPECT_TRUE(skipping->Touches(5));
}

TEST(ShapingTables, FeaturesTheShaperLeavesOffTouchNothing) {
    const auto alternates =
        Substitutions(OneRule(Platform::OpenTypeTag("salt"), 1, 0, SingleSubstitution));
    ASSERT_TRUE(alternates);
    EXPECT_FALSE(alternates->Touches(5));
}

TEST(ShapingTables, MarksOfTheFacesOwnClassesAreTouched) {
    // GDEF 1.0, glyph classes at 12 (format 2: glyphs 9..11 are marks, class 3).
    const Bytes gdef = {0, 1, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 9, 0, 11, 0, 3};
    const auto tables = ShapingTables::Read({}, {}, gdef, NoLanguage);
    ASSERT_TRUE(tables);
    EXPECT_TRUE(tables->Touches(10));
    EXPECT_FALSE(tables->Touches(12));
}

struct Malformed {
    const char* Name;
    std::size_t Byte; // the 16-bit word at this byte is replaced
    unsigned Word;
};

const Malformed MalformedCases[] = {
    {"major version 2", 0, 2},
    {"alternative features for variations", 2, 1},
    {"script list past the end", 4, 0xFFF0},
    {"feature list past the end", 6, 0xFFF0},
    {"lookup list past the end", 8, 0xFFF0},
    {"feature index beyond the list", 28, 3},
    {"lookup index beyond the list", 42, 1},
    {"lookup type 0", 48, 0},
    {"lookup type 9 in substitutions", 48, 9},
    {"subtable past the end", 54, 0xFFF0},
    {"subtable format 3", 56, 3},
    {"coverage past the end", 58, 0xFFF0},
    {"coverage format 3", 62, 3},
    {"coverage longer than the table", 64, 40},
};

class MalformedTable : public testing::TestWithParam<Malformed> {};

TEST_P(MalformedTable, IsRefused) {
    Bytes gsub = OneRule(Platform::OpenTypeTag("liga"), 1, 0, SingleSubstitution);
    gsub[GetParam().Byte] = static_cast<std::uint8_t>(GetParam().Word >> 8);
    gsub[GetParam().Byte + 1] = static_cast<std::uint8_t>(GetParam().Word);
    EXPECT_FALSE(Substitutions(gsub));
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedTable, testing::ValuesIn(MalformedCases),
                         [](const auto& test) {
                             std::string name = test.param.Name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(ShapingTables, EveryTruncationIsRefused) {
    for (const auto& [type, subtable] :
         {std::pair{1u, SingleSubstitution}, std::pair{6u, ChainedRule}}) {
        const Bytes whole = OneRule(Platform::OpenTypeTag("liga"), type, 0, subtable);
        for (std::size_t length = 1; length < whole.size(); ++length)
            EXPECT_FALSE(Substitutions(Bytes(whole.begin(), whole.begin() + length)))
                << "lookup type " << type << " cut to " << length << " bytes";
    }
}

TEST(ShapingTables, RuleOfAnExtensionThatPointsAtItselfIsRefused) {
    // An extension (type 7) whose inner lookup type is an extension again.
    EXPECT_FALSE(
        Substitutions(OneRule(Platform::OpenTypeTag("liga"), 7, 0, {1, 7, 0, 8, 1, 6, 1, 1, 5})));
}

TEST(ShapingTables, PairsOfUnsortedCoverageAreRefused) {
    // A binary search could not find glyph 5 in coverage {7, 5}, as the shaper searches it.
    EXPECT_FALSE(ShapingTables::Read({},
                                     OneRule(Platform::OpenTypeTag("kern"), 2, 0,
                                             {1, 14, 4, 0, 2, 22, 22, 1, 2, 7, 5, 1, 6, 0xFFCE}),
                                     {}, NoLanguage));
}

Bytes Table(FT_Face face, FT_ULong tag) {
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0) return {};
    Bytes table(length);
    if (FT_Load_Sfnt_Table(face, tag, 0, table.data(), &length) != 0) return {};
    return table;
}

// The real tables of edition B's face, as they are and cut or scribbled on.
TEST(ShapingTables, RealTablesReadWholeAndAreRefusedCutOrWithGarbageOffsets) {
    const auto lock = Platform::LockFonts();
    auto faces = Platform::FaceChain::Open(LabelFonts::PlantsFont());
    ASSERT_TRUE(faces) << faces.Error().Message;
    FT_Face face = faces.Value()->Primary().Face();
    const Bytes gsub = Table(face, TTAG_GSUB);
    const Bytes gpos = Table(face, TTAG_GPOS);
    ASSERT_FALSE(gsub.empty() || gpos.empty()) << faces.Value()->Primary().Source().File;
    EXPECT_TRUE(ShapingTables::Read(gsub, gpos, {}, NoLanguage));
    for (const bool isGsub : {true, false}) {
        const Bytes& table = isGsub ? gsub : gpos;
        const auto read = [&](const Bytes& changed) {
            return isGsub ? ShapingTables::Read(changed, gpos, {}, NoLanguage)
                          : ShapingTables::Read(gsub, changed, {}, NoLanguage);
        };
        EXPECT_FALSE(read(Bytes(table.begin(), table.begin() + table.size() / 2)));
        for (const std::size_t list : {4, 6, 8}) {
            Bytes garbage = table;
            garbage[list] = garbage[list + 1] = 0xFF;
            EXPECT_FALSE(read(garbage)) << "offset at " << list;
        }
    }
}

} // namespace
