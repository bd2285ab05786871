#pragma once
// What a face's glyph substitution and positioning tables (GSUB, GPOS, GDEF) would do to a line
// of horizontal left-to-right text under HarfBuzz's default features, read once into the
// glyphs that some rule might touch, alone or beside a given neighbour. A line of which no
// glyph and no two neighbours are touched comes out of the shaper as the cmap's glyphs at their
// own advances.
//
// The reading errs one way only. Of the scripts, every one the shaper may choose for a run of
// Latin, Cyrillic or common characters counts (their own, the default ones, and Latin, which it
// falls back on); of their language systems, the default ones and the line's language's, or all
// of them. Whatever the reading does not follow (an unknown format, a variation of features, a
// read past the end) refuses the tables as a whole. The bytes are the font's, so every read is
// checked.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Platform {

constexpr std::uint32_t OpenTypeTag(const char (&name)[5]) {
    return std::uint32_t(name[0]) << 24 | std::uint32_t(name[1]) << 16 |
           std::uint32_t(name[2]) << 8 | std::uint32_t(name[3]);
}

// The language systems of a script that count besides its default ones.
struct LanguageSystems {
    bool Every = false;    // the line's language is not known here: all of them
    std::uint32_t Tag = 0; // else those with this OpenType language tag (0: none)
    bool operator==(const LanguageSystems&) const = default;
};

class ShapingTables {
public:
    // Empty spans for tables the face lacks. Nothing when the tables cannot be vouched for.
    static std::optional<ShapingTables> Read(std::span<const std::uint8_t> gsub,
                                             std::span<const std::uint8_t> gpos,
                                             std::span<const std::uint8_t> gdef,
                                             LanguageSystems languages);

    // Some rule might replace, join, move or re-class this glyph, whatever its neighbours.
    bool Touches(unsigned glyph) const;
    // Some rule might, where `second` follows `first` on the line: a pair adjustment with a
    // value for them, or a rule in context that either of them starts and the other could
    // be the nearest glyph of the context of.
    bool Touches(unsigned first, unsigned second) const;
    // GPOS has a kerning feature, in which case the shaper leaves a legacy `kern` table alone.
    bool KernsInGpos() const { return FKernsInGpos; }

    // Where a subtable lies that is asked about each line: in GPOS or GSUB, at `Offset`.
    struct Subtable {
        bool InGpos = false;
        std::size_t Offset = 0;
        bool Chain = false; // for a rule in context: a chained one
    };

private:
    ShapingTables() = default;
    // Some rule in context starting at `glyph` might apply, with the given neighbours.
    bool ContextMayApply(unsigned glyph, std::optional<unsigned> before,
                         std::optional<unsigned> after) const;

    std::vector<bool> FTouched;
    std::vector<bool> FPairFirst;    // in a pair adjustment's coverage
    std::vector<bool> FContextFirst; // in the coverage of a rule in context
    std::vector<std::uint8_t> FGsub;
    std::vector<std::uint8_t> FGpos;
    std::vector<std::size_t> FPairSubtables; // in FGpos
    std::vector<Subtable> FContextSubtables;
    bool FKernsInGpos = false;
};

} // namespace Platform
