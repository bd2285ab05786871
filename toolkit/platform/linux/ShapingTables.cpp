#include "toolkit/platform/linux/ShapingTables.h"

#include <algorithm>
#include <bit>
#include <unordered_set>

namespace Platform {

namespace {

using Subtable = ShapingTables::Subtable;

constexpr std::size_t GlyphSpace = 65536; // glyph indices are 16-bit

// Thrown inside this file only: whatever the reading cannot follow refuses the tables.
struct Unreadable {};

class Bytes {
public:
    explicit Bytes(std::span<const std::uint8_t> data) : FData(data) {}

    bool Empty() const { return FData.empty(); }
    unsigned U16(std::size_t at) const {
        if (at >= FData.size() || FData.size() - at < 2) throw Unreadable{};
        return unsigned(FData[at]) << 8 | FData[at + 1];
    }
    std::uint32_t U32(std::size_t at) const { return std::uint32_t(U16(at)) << 16 | U16(at + 2); }
    // Where the 16-bit offset stored at `at` points, counted from `base`.
    std::size_t Offset(std::size_t base, std::size_t at) const { return base + U16(at); }

private:
    std::span<const std::uint8_t> FData;
};

// The features HarfBuzz turns on for horizontal left-to-right text in scripts its default
// shaper handles, its own four placeholders among them.
constexpr std::uint32_t DefaultFeatures[] = {
    OpenTypeTag("abvm"), OpenTypeTag("blwm"), OpenTypeTag("calt"), OpenTypeTag("ccmp"),
    OpenTypeTag("clig"), OpenTypeTag("curs"), OpenTypeTag("dist"), OpenTypeTag("kern"),
    OpenTypeTag("liga"), OpenTypeTag("locl"), OpenTypeTag("ltra"), OpenTypeTag("ltrm"),
    OpenTypeTag("mark"), OpenTypeTag("mkmk"), OpenTypeTag("rand"), OpenTypeTag("rclt"),
    OpenTypeTag("rlig"), OpenTypeTag("rvrn"), OpenTypeTag("trak"), OpenTypeTag("Harf"),
    OpenTypeTag("HARF"), OpenTypeTag("Buzz"), OpenTypeTag("BUZZ"),
};

// Scripts the shaper may choose for runs of Latin, Cyrillic or common characters: the run's own
// tag, else the default script, else Latin.
constexpr std::uint32_t CountedScripts[] = {
    OpenTypeTag("latn"), OpenTypeTag("cyrl"), OpenTypeTag("zyyy"),
    OpenTypeTag("DFLT"), OpenTypeTag("dflt"),
};

constexpr unsigned NoRequiredFeature = 0xFFFF;
constexpr unsigned IgnoreBaseGlyphs = 0x2;
constexpr unsigned IgnoreLigatures = 0x4;
constexpr unsigned MarkClass = 3;

template <std::size_t N>
bool Among(const std::uint32_t (&tags)[N], std::uint32_t tag) {
    return std::ranges::find(tags, tag) != std::end(tags);
}

// The lookups of a GSUB or GPOS table that a counted language system applies by default.
std::vector<std::size_t> DefaultLookups(const Bytes& table, LanguageSystems languages) {
    if (table.U16(0) != 1) throw Unreadable{};
    // Alternative features for some variation of the face: not followed.
    if (table.U16(2) >= 1 && table.U32(10) != 0) throw Unreadable{};
    const std::size_t scripts = table.Offset(0, 4);
    const std::size_t features = table.Offset(0, 6);
    const std::size_t lookups = table.Offset(0, 8);
    const unsigned featureCount = table.U16(features);
    std::vector<bool> wanted(featureCount);
    std::unordered_set<std::size_t> systemsRead;
    const auto readSystem = [&](std::size_t system) {
        if (!systemsRead.insert(system).second) return;
        if (const unsigned required = table.U16(system + 2); required != NoRequiredFeature) {
            if (required >= featureCount) throw Unreadable{};
            wanted[required] = true;
        }
        const unsigned count = table.U16(system + 4);
        for (unsigned i = 0; i < count; ++i) {
            const unsigned feature = table.U16(system + 6 + 2 * i);
            if (feature >= featureCount) throw Unreadable{};
            const std::uint32_t tag = table.U32(features + 2 + 6 * feature);
            if (Among(DefaultFeatures, tag)) wanted[feature] = true;
        }
    };
    std::unordered_set<std::size_t> scriptsRead;
    const unsigned scriptCount = table.U16(scripts);
    for (unsigned s = 0; s < scriptCount; ++s) {
        const std::size_t record = scripts + 2 + 6 * s;
        if (!Among(CountedScripts, table.U32(record))) continue;
        const std::size_t script = table.Offset(scripts, record + 4);
        if (!scriptsRead.insert(script).second) continue;
        if (table.U16(script) != 0) readSystem(table.Offset(script, script));
        const unsigned systemCount = table.U16(script + 2);
        for (unsigned l = 0; l < systemCount; ++l) {
            const std::size_t system = script + 4 + 6 * l;
            const std::uint32_t tag = table.U32(system);
            // 'dflt' stands in for a missing default.
            if (languages.Every || tag == languages.Tag || tag == OpenTypeTag("dflt"))
                readSystem(table.Offset(script, system + 4));
        }
    }
    const unsigned lookupCount = table.U16(lookups);
    std::vector<bool> applied(lookupCount);
    for (unsigned f = 0; f < featureCount; ++f) {
        if (!wanted[f]) continue;
        const std::size_t feature = table.Offset(features, features + 2 + 6 * f + 4);
        const unsigned count = table.U16(feature + 2);
        for (unsigned i = 0; i < count; ++i) {
            const unsigned lookup = table.U16(feature + 4 + 2 * i);
            if (lookup >= lookupCount) throw Unreadable{};
            applied[lookup] = true;
        }
    }
    std::vector<std::size_t> found;
    for (unsigned l = 0; l < lookupCount; ++l)
        if (applied[l]) found.push_back(table.Offset(lookups, lookups + 2 + 2 * l));
    return found;
}

void Mark(std::vector<bool>& glyphs, unsigned first, unsigned last) {
    if (first > last) throw Unreadable{};
    std::fill(glyphs.begin() + first, glyphs.begin() + last + 1, true);
}

void MarkCoverage(const Bytes& table, std::size_t coverage, std::vector<bool>& glyphs) {
    const unsigned format = table.U16(coverage);
    const unsigned count = table.U16(coverage + 2);
    for (unsigned i = 0; i < count; ++i) {
        if (format == 1) {
            glyphs[table.U16(coverage + 4 + 2 * i)] = true;
        } else if (format == 2) {
            const std::size_t range = coverage + 4 + 6 * i;
            Mark(glyphs, table.U16(range), table.U16(range + 2));
        } else {
            throw Unreadable{};
        }
    }
}

// Glyphs in increasing order without overlap, as a binary search needs: the shaper finds a
// glyph's coverage index or class that way, and so the reading does too.
void RequireSortedCoverage(const Bytes& table, std::size_t coverage) {
    const unsigned format = table.U16(coverage);
    if (format != 1 && format != 2) throw Unreadable{};
    const unsigned count = table.U16(coverage + 2);
    long last = -1;
    for (unsigned i = 0; i < count; ++i) {
        const long first = table.U16(coverage + 4 + (format == 1 ? 2 : 6) * i);
        const long end = format == 1 ? first : table.U16(coverage + 4 + 6 * i + 2);
        if (first <= last || end < first) throw Unreadable{};
        last = end;
    }
}

void RequireSortedClasses(const Bytes& table, std::size_t classes) {
    const unsigned format = table.U16(classes);
    if (format == 1) return; // an array from one glyph on
    if (format != 2) throw Unreadable{};
    const unsigned count = table.U16(classes + 2);
    long last = -1;
    for (unsigned i = 0; i < count; ++i) {
        const long first = table.U16(classes + 4 + 6 * i);
        const long end = table.U16(classes + 4 + 6 * i + 2);
        if (first <= last || end < first) throw Unreadable{};
        last = end;
    }
}

std::optional<unsigned> CoverageIndex(const Bytes& table, std::size_t coverage, unsigned glyph) {
    const bool ranges = table.U16(coverage) == 2;
    unsigned low = 0;
    unsigned high = table.U16(coverage + 2);
    while (low < high) {
        const unsigned middle = low + (high - low) / 2;
        const std::size_t entry = coverage + 4 + (ranges ? 6 : 2) * middle;
        const unsigned first = table.U16(entry);
        const unsigned last = ranges ? table.U16(entry + 2) : first;
        if (glyph < first) {
            high = middle;
        } else if (glyph > last) {
            low = middle + 1;
        } else {
            return ranges ? table.U16(entry + 4) + (glyph - first) : middle;
        }
    }
    return std::nullopt;
}

// A class definition at offset 0 is none: every glyph is in class 0.
unsigned ClassOf(const Bytes& table, std::size_t subtable, std::size_t offsetAt, unsigned glyph) {
    if (table.U16(offsetAt) == 0) return 0;
    const std::size_t classes = table.Offset(subtable, offsetAt);
    if (table.U16(classes) == 1) {
        const unsigned start = table.U16(classes + 2);
        return glyph >= start && glyph - start < table.U16(classes + 4)
                   ? table.U16(classes + 6 + 2 * (glyph - start))
                   : 0;
    }
    unsigned low = 0;
    unsigned high = table.U16(classes + 2);
    while (low < high) {
        const unsigned middle = low + (high - low) / 2;
        const std::size_t range = classes + 4 + 6 * middle;
        if (glyph < table.U16(range)) {
            high = middle;
        } else if (glyph > table.U16(range + 2)) {
            low = middle + 1;
        } else {
            return table.U16(range + 4);
        }
    }
    return 0;
}

bool AnyNonZero(const Bytes& table, std::size_t at, std::size_t length) {
    for (std::size_t i = 0; i < length; i += 2)
        if (table.U16(at + i) != 0) return true;
    return false;
}

// Whether a pair adjustment subtable has a value, of any kind, for `first` followed by `second`.
bool PairValue(const Bytes& table, std::size_t subtable, unsigned first, unsigned second) {
    const auto index = CoverageIndex(table, table.Offset(subtable, subtable + 2), first);
    if (!index) return false;
    const std::size_t firstLength = 2 * std::popcount(table.U16(subtable + 4));
    const std::size_t length = firstLength + 2 * std::popcount(table.U16(subtable + 6));
    if (table.U16(subtable) == 1) {
        if (*index >= table.U16(subtable + 8)) return true;
        const std::size_t set = table.Offset(subtable, subtable + 10 + 2 * *index);
        const unsigned count = table.U16(set);
        for (unsigned i = 0; i < count; ++i) {
            const std::size_t record = set + 2 + (2 + length) * i;
            if (table.U16(record) == second && AnyNonZero(table, record + 2, length)) return true;
        }
        return false;
    }
    const unsigned firstClass = ClassOf(table, subtable, subtable + 8, first);
    const unsigned secondClass = ClassOf(table, subtable, subtable + 10, second);
    const unsigned firstClasses = table.U16(subtable + 12);
    const unsigned secondClasses = table.U16(subtable + 14);
    if (firstClass >= firstClasses || secondClass >= secondClasses) return true;
    return AnyNonZero(table, subtable + 16 + (firstClass * secondClasses + secondClass) * length,
                      length);
}

// What a rule in context needs beside its first glyph before it can apply: the next input
// glyph, else the first glyph after the input, else the last one before it. A rule that skips
// no bases or ligatures finds it next to the first glyph on a line without marks. `Fits` says
// whether a glyph is the one needed on that side: by glyph, class or coverage, as the
// subtable's format has it.
enum class Side { None, After, Before };

template <class Fits>
bool RuleMayApply(Side side, const Fits& fits, std::optional<unsigned> before,
                  std::optional<unsigned> after) {
    switch (side) {
    case Side::None:
        return true;
    case Side::After:
        return after && fits(*after);
    case Side::Before:
        return before && fits(*before);
    }
    return true;
}

Side NeededSide(unsigned backtrack, unsigned input, unsigned lookahead) {
    if (input == 0) throw Unreadable{}; // the input counts its first glyph
    return input > 1       ? Side::After
           : lookahead > 0 ? Side::After
           : backtrack > 0 ? Side::Before
                           : Side::None;
}

bool Covers(const Bytes& table, std::size_t coverage, unsigned glyph) {
    return CoverageIndex(table, coverage, glyph).has_value();
}

// Format 3: one rule of coverages.
bool CoverageRuleMayApply(const Bytes& table, std::size_t subtable, bool chain, unsigned glyph,
                          std::optional<unsigned> before, std::optional<unsigned> after) {
    const unsigned backtrack = chain ? table.U16(subtable + 2) : 0;
    const std::size_t inputAt = chain ? subtable + 4 + 2 * backtrack : subtable + 2;
    const unsigned input = table.U16(inputAt);
    const std::size_t inputs = chain ? inputAt + 2 : subtable + 6;
    const unsigned lookahead = chain ? table.U16(inputs + 2 * input) : 0;
    const Side side = NeededSide(backtrack, input, lookahead);
    if (!Covers(table, table.Offset(subtable, inputs), glyph)) return false;
    const std::size_t needed = side == Side::Before ? subtable + 4 // the nearest one first
                               : input > 1          ? inputs + 2
                                                    : inputs + 2 * input + 2;
    return RuleMayApply(
        side,
        [&](unsigned neighbour) {
            return Covers(table, table.Offset(subtable, needed), neighbour);
        },
        before, after);
}

// Formats 1 and 2: sets of rules of glyphs or classes, chosen by the first glyph's coverage
// index or class. `ValueOf(which, glyph)` is the glyph itself or its class in the subtable's
// backtrack (0), input (1) or lookahead (2) class definition.
template <class ValueOf>
bool RuleSetMayApply(const Bytes& table, std::size_t subtable, bool chain, unsigned set,
                     const ValueOf& valueOf, std::optional<unsigned> before,
                     std::optional<unsigned> after) {
    const std::size_t setsAt = chain && table.U16(subtable) == 2 ? subtable + 10
                               : table.U16(subtable) == 2        ? subtable + 6
                                                                 : subtable + 4;
    if (set >= table.U16(setsAt)) return true;
    if (table.U16(setsAt + 2 + 2 * set) == 0) return false; // no rules
    const std::size_t rules = table.Offset(subtable, setsAt + 2 + 2 * set);
    const unsigned count = table.U16(rules);
    for (unsigned r = 0; r < count; ++r) {
        const std::size_t rule = table.Offset(rules, rules + 2 + 2 * r);
        unsigned backtrack = 0;
        std::size_t inputAt = rule;
        if (chain) {
            backtrack = table.U16(rule);
            inputAt = rule + 2 + 2 * backtrack;
        }
        const unsigned input = table.U16(inputAt);
        // A rule in context lists its input after its count of lookups; a chained one lists
        // its lookahead after its input.
        const std::size_t inputs = chain ? inputAt + 2 : inputAt + 4;
        const unsigned lookahead = chain ? table.U16(inputs + 2 * (input - 1)) : 0;
        const Side side = NeededSide(backtrack, input, lookahead);
        const auto fits = [&](unsigned neighbour) {
            if (side == Side::Before) return valueOf(0, neighbour) == table.U16(rule + 2);
            if (input > 1) return valueOf(1, neighbour) == table.U16(inputs);
            return valueOf(2, neighbour) == table.U16(inputs + 2 * (input - 1) + 2);
        };
        if (RuleMayApply(side, fits, before, after)) return true;
    }
    return false;
}

bool SubtableMayApply(const Bytes& table, const Subtable& subtable, unsigned glyph,
                      std::optional<unsigned> before, std::optional<unsigned> after) {
    const std::size_t at = subtable.Offset;
    const unsigned format = table.U16(at);
    if (format == 3) return CoverageRuleMayApply(table, at, subtable.Chain, glyph, before, after);
    const auto index = CoverageIndex(table, table.Offset(at, at + 2), glyph);
    if (!index) return false;
    if (format == 1) {
        return RuleSetMayApply(
            table, at, subtable.Chain, *index, [](int, unsigned g) { return g; }, before, after);
    }
    // Context rules of classes have one class definition; chained ones one per side.
    const auto classesAt = [&](int which) {
        return subtable.Chain ? at + 4 + 2 * static_cast<std::size_t>(which) : at + 4;
    };
    return RuleSetMayApply(
        table, at, subtable.Chain, ClassOf(table, at, classesAt(1), glyph),
        [&](int which, unsigned g) { return ClassOf(table, at, classesAt(which), g); }, before,
        after);
}

// Reads the default lookups of GSUB and GPOS into what ShapingTables keeps.
class Reading {
public:
    struct Found {
        std::vector<bool> Touched = std::vector<bool>(GlyphSpace);
        std::vector<bool> PairFirst = std::vector<bool>(GlyphSpace);
        std::vector<bool> ContextFirst = std::vector<bool>(GlyphSpace);
        std::vector<std::size_t> PairSubtables;
        std::vector<Subtable> ContextSubtables;
    };

    Reading(Found& found) : FFound(found) {}

    void Lookups(const Bytes& table, bool gpos, LanguageSystems languages) {
        FSubtablesRead.clear();
        for (const std::size_t lookup : DefaultLookups(table, languages)) {
            const unsigned type = table.U16(lookup);
            const unsigned flags = table.U16(lookup + 2);
            const unsigned count = table.U16(lookup + 4);
            for (unsigned i = 0; i < count; ++i)
                ReadSubtable(table, gpos, table.Offset(lookup, lookup + 6 + 2 * i), type, flags);
        }
    }

private:
    void ReadSubtable(const Bytes& table, bool gpos, std::size_t subtable, unsigned type,
                      unsigned flags) {
        const unsigned extension = gpos ? 9 : 7;
        const unsigned context = gpos ? 7 : 5;
        const unsigned chainContext = gpos ? 8 : 6;
        const unsigned format = table.U16(subtable);
        if (type == extension) {
            const unsigned inner = table.U16(subtable + 2);
            if (format != 1 || inner == extension) throw Unreadable{};
            return ReadSubtable(table, gpos, subtable + table.U32(subtable + 4), inner, flags);
        }
        if (!FSubtablesRead.insert(subtable).second) return;
        const bool inContext = type == context || type == chainContext;
        const unsigned formats = inContext ? 3 : type == 1 || (gpos && type == 2) ? 2 : 1;
        if (type == 0 || type > 8 || format == 0 || format > formats) throw Unreadable{};
        // A rule that skips bases or ligatures could join glyphs further apart than
        // neighbours: asked about no pair, it touches every glyph it covers.
        const bool seesNeighbours = (flags & (IgnoreBaseGlyphs | IgnoreLigatures)) == 0;
        if (inContext && format == 3) {
            const std::size_t first = FirstInputCoverage(table, subtable, type == chainContext);
            if (!seesNeighbours) return MarkCoverage(table, first, FFound.Touched);
            RequireSortedCoverages(table, subtable, type == chainContext);
            FFound.ContextSubtables.push_back({gpos, subtable, type == chainContext});
            return MarkCoverage(table, first, FFound.ContextFirst);
        }
        const std::size_t coverage = table.Offset(subtable, subtable + 2);
        if (!seesNeighbours || !(inContext || (gpos && type == 2)))
            return MarkCoverage(table, coverage, FFound.Touched);
        RequireSortedCoverage(table, coverage);
        if (format == 2) {
            // Pair adjustments keep a class definition for either glyph; rules in context one
            // for their glyphs, or one for each side in a chain.
            const unsigned classes = gpos && type == 2 ? 2 : type == chainContext ? 3 : 1;
            const std::size_t first = gpos && type == 2 ? subtable + 8 : subtable + 4;
            for (unsigned c = 0; c < classes; ++c)
                if (table.U16(first + 2 * c) != 0)
                    RequireSortedClasses(table, table.Offset(subtable, first + 2 * c));
        }
        if (inContext) {
            FFound.ContextSubtables.push_back({gpos, subtable, type == chainContext});
            return MarkCoverage(table, coverage, FFound.ContextFirst);
        }
        FFound.PairSubtables.push_back(subtable);
        MarkCoverage(table, coverage, FFound.PairFirst);
    }

    static std::size_t FirstInputCoverage(const Bytes& table, std::size_t subtable, bool chain) {
        const std::size_t inputAt =
            chain ? subtable + 4 + 2 * table.U16(subtable + 2) : subtable + 2;
        if (table.U16(inputAt) == 0) throw Unreadable{};
        return table.Offset(subtable, chain ? inputAt + 2 : subtable + 6);
    }

    // Every coverage of a rule of coverages: backtrack, input and lookahead in a chain.
    static void RequireSortedCoverages(const Bytes& table, std::size_t subtable, bool chain) {
        if (!chain) {
            const unsigned count = table.U16(subtable + 2);
            for (unsigned i = 0; i < count; ++i)
                RequireSortedCoverage(table, table.Offset(subtable, subtable + 6 + 2 * i));
            return;
        }
        std::size_t countAt = subtable + 2;
        for (int sequence = 0; sequence < 3; ++sequence) {
            const unsigned count = table.U16(countAt);
            for (unsigned i = 0; i < count; ++i)
                RequireSortedCoverage(table, table.Offset(subtable, countAt + 2 + 2 * i));
            countAt += 2 + 2 * static_cast<std::size_t>(count);
        }
    }

    Found& FFound;
    std::unordered_set<std::size_t> FSubtablesRead;
};

// Glyphs that the face's own classes call marks: the shaper zeroes their advances.
void MarkMarks(const Bytes& gdef, std::vector<bool>& touched) {
    if (gdef.U16(0) != 1) throw Unreadable{};
    if (gdef.U16(4) == 0) return;
    const std::size_t classes = gdef.Offset(0, 4);
    const unsigned format = gdef.U16(classes);
    if (format == 1) {
        const unsigned start = gdef.U16(classes + 2);
        const unsigned count = gdef.U16(classes + 4);
        for (unsigned i = 0; i < count && start + i < GlyphSpace; ++i)
            if (gdef.U16(classes + 6 + 2 * i) == MarkClass) touched[start + i] = true;
    } else if (format == 2) {
        const unsigned count = gdef.U16(classes + 2);
        for (unsigned i = 0; i < count; ++i) {
            const std::size_t range = classes + 4 + 6 * i;
            if (gdef.U16(range + 4) == MarkClass)
                Mark(touched, gdef.U16(range), gdef.U16(range + 2));
        }
    } else {
        throw Unreadable{};
    }
}

bool HasFeature(const Bytes& table, std::uint32_t tag) {
    const std::size_t features = table.Offset(0, 6);
    const unsigned count = table.U16(features);
    for (unsigned f = 0; f < count; ++f)
        if (table.U32(features + 2 + 6 * f) == tag) return true;
    return false;
}

} // namespace

std::optional<ShapingTables> ShapingTables::Read(std::span<const std::uint8_t> gsub,
                                                 std::span<const std::uint8_t> gpos,
                                                 std::span<const std::uint8_t> gdef,
                                                 LanguageSystems languages) {
    ShapingTables tables;
    Reading::Found found;
    try {
        Reading reading(found);
        if (!gsub.empty()) reading.Lookups(Bytes(gsub), false, languages);
        if (!gpos.empty()) {
            reading.Lookups(Bytes(gpos), true, languages);
            tables.FKernsInGpos = HasFeature(Bytes(gpos), OpenTypeTag("kern"));
        }
        if (!gdef.empty()) MarkMarks(Bytes(gdef), found.Touched);
    } catch (const Unreadable&) {
        return std::nullopt;
    }
    tables.FTouched = std::move(found.Touched);
    tables.FPairFirst = std::move(found.PairFirst);
    tables.FContextFirst = std::move(found.ContextFirst);
    tables.FPairSubtables = std::move(found.PairSubtables);
    tables.FContextSubtables = std::move(found.ContextSubtables);
    // Only what is asked about each line is kept.
    const auto inGsub = [](const Subtable& subtable) { return !subtable.InGpos; };
    if (std::ranges::any_of(tables.FContextSubtables, inGsub))
        tables.FGsub.assign(gsub.begin(), gsub.end());
    if (!tables.FPairSubtables.empty() || !std::ranges::all_of(tables.FContextSubtables, inGsub))
        tables.FGpos.assign(gpos.begin(), gpos.end());
    return tables;
}

bool ShapingTables::Touches(unsigned glyph) const {
    if (glyph >= GlyphSpace) return true;
    if (FTouched[glyph]) return true;
    if (!FContextFirst[glyph]) return false;
    return ContextMayApply(glyph, std::nullopt, std::nullopt);
}

bool ShapingTables::Touches(unsigned first, unsigned second) const {
    if (first >= GlyphSpace || second >= GlyphSpace) return true;
    if (FContextFirst[first] && ContextMayApply(first, std::nullopt, second)) return true;
    if (FContextFirst[second] && ContextMayApply(second, first, std::nullopt)) return true;
    if (!FPairFirst[first]) return false;
    const Bytes gpos(FGpos);
    try {
        for (const std::size_t subtable : FPairSubtables)
            if (PairValue(gpos, subtable, first, second)) return true;
    } catch (const Unreadable&) {
        return true;
    }
    return false;
}

bool ShapingTables::ContextMayApply(unsigned glyph, std::optional<unsigned> before,
                                    std::optional<unsigned> after) const {
    try {
        for (const Subtable& subtable : FContextSubtables)
            if (SubtableMayApply(Bytes(subtable.InGpos ? FGpos : FGsub), subtable, glyph, before,
                                 after))
                return true;
    } catch (const Unreadable&) {
        return true;
    }
    return false;
}

} // namespace Platform
