// A face's layout tables (GSUB, GPOS, GDEF) read as the plain line layout reads them, from a
// whole font file on arbitrary bytes, then asked about glyphs and neighbours. Seeds: installed
// font files (fuzz/CMakeLists.txt finds a couple).
//   shaping_tables_fuzzer -max_total_time=300 corpus/ <font files>
#include "toolkit/platform/linux/ShapingTables.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

unsigned U16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return at + 2 <= bytes.size() ? unsigned(bytes[at]) << 8 | bytes[at + 1] : 0;
}

std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t(U16(bytes, at)) << 16 | U16(bytes, at + 2);
}

// The table of the sfnt directory with this tag, cut to the file where it claims more.
std::span<const std::uint8_t> Table(std::span<const std::uint8_t> file, std::uint32_t tag) {
    const unsigned count = U16(file, 4);
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t record = 12 + 16 * std::size_t(i);
        if (U32(file, record) != tag) continue;
        const std::size_t offset = U32(file, record + 8);
        if (offset >= file.size()) return {};
        const std::size_t length = U32(file, record + 12);
        return file.subspan(offset, length < file.size() - offset ? length : file.size() - offset);
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    // The last byte chooses the language systems counted: none, all, or one.
    const std::uint8_t choice = size > 0 ? data[size - 1] : 0;
    const Platform::LanguageSystems languages{(choice & 1) != 0,
                                              (choice & 2) ? Platform::OpenTypeTag("RUS ") : 0};
    const auto tables = Platform::ShapingTables::Read(
        Table(file, Platform::OpenTypeTag("GSUB")), Table(file, Platform::OpenTypeTag("GPOS")),
        Table(file, Platform::OpenTypeTag("GDEF")), languages);
    if (!tables) return 0;
    // Glyphs from the file's start, alone and as neighbours, and a few common low ones.
    unsigned previous = 0;
    for (std::size_t at = 0; at < 64 && at + 1 < size; at += 2) {
        const unsigned glyph = U16(file, at) % 4096;
        (void)tables->Touches(glyph);
        (void)tables->Touches(previous, glyph);
        (void)tables->Touches(glyph, static_cast<unsigned>(at / 2));
        previous = glyph;
    }
    return 0;
}
