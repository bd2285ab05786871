#include "toolkit/platform/linux/LineLayout.h"

#include "toolkit/platform/linux/HarfBuzzLibrary.h"
#include "toolkit/platform/linux/PlainLine.h"

#include <algorithm>
#include <memory>

namespace Platform {

namespace {

hb_unicode_funcs_t* Unicode() {
    return hb_unicode_funcs_get_default();
}

// Positions come in 1/64 pixel. Adding 32 before the shift rounds to the nearest pixel, halves
// upward: 96 (1.5 pixels) gives 2, and -32 (-0.5) gives 0.
int RoundToPixels(hb_position_t subpixels) {
    return (subpixels + 32) >> 6;
}

// Marks and joiners stay in the run of the letter they attach to, when that face has them.
bool AttachesToPrevious(char32_t c) {
    switch (hb_unicode_general_category(Unicode(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
        return true;
    default:
        return false;
    }
}

bool IsNeutral(hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED ||
           script == HB_SCRIPT_UNKNOWN;
}

bool IsRightToLeft(hb_script_t script) {
    return hb_script_get_horizontal_direction(script) == HB_DIRECTION_RTL;
}

// Code points that one face shapes in one script, and so in one direction.
struct Run {
    std::size_t Start = 0;
    std::size_t Length = 0;
    SizedFace* Face = nullptr;
    hb_script_t Script = HB_SCRIPT_COMMON;
};

// Spaces and digits join the run before them, except that a right-to-left run neither starts
// nor ends with them: on a left-to-right line they belong between the runs, not inside one.
std::vector<Run> SplitIntoRuns(FaceChain& faces, std::u32string_view text) {
    std::vector<Run> runs;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        Run* current = runs.empty() ? nullptr : &runs.back();
        // Asking the chain about a mark by itself might pick another face and cut it off from its
        // letter, so the current face is tried first.
        SizedFace* face = current && AttachesToPrevious(c) && current->Face->Covers(c)
                              ? current->Face
                              : &faces.FaceFor(c);
        const hb_script_t script = hb_unicode_script(Unicode(), c);
        // A run that began neutral takes the script of the first letter to join it, so "12 ab" in
        // one face is a single Latin run. A right-to-left letter may not join such a run, or the
        // leading digits and spaces would be shaped as part of it.
        const bool fits = current && face == current->Face &&
                          (IsNeutral(script) || script == current->Script ||
                           (IsNeutral(current->Script) && !IsRightToLeft(script)));
        if (!fits) {
            runs.push_back({i, 1, face, IsNeutral(script) ? HB_SCRIPT_COMMON : script});
            continue;
        }
        ++current->Length;
        if (!IsNeutral(script)) current->Script = script;
    }
    std::vector<Run> split;
    // Cuts trailing common characters off a right-to-left run: three Hebrew letters and a space,
    // length 4, become a run of 3 and a common run of 1. At least one code point stays in the
    // first part.
    for (Run run : runs) {
        std::size_t letters = run.Length;
        while (IsRightToLeft(run.Script) && letters > 1 &&
               hb_unicode_script(Unicode(), text[run.Start + letters - 1]) == HB_SCRIPT_COMMON)
            --letters;
        split.push_back({run.Start, letters, run.Face, run.Script});
        if (letters < run.Length)
            split.push_back(
                {run.Start + letters, run.Length - letters, run.Face, HB_SCRIPT_COMMON});
    }
    return split;
}

// A run longer than this is shaped in pieces, each ending after a space where one is near, so
// that neither the shaper's buffer nor anything else grows with a long caption. A right-to-left
// run stays whole: its pieces would have to be placed in reverse.
constexpr std::size_t MaxPiece = 4096;

std::size_t PieceEnd(std::u32string_view text, const Run& run, std::size_t start) {
    const std::size_t end = run.Start + run.Length;
    if (end - start <= MaxPiece || IsRightToLeft(run.Script)) return end;
    const std::size_t limit = start + MaxPiece;
    for (std::size_t cut = limit; cut > start + MaxPiece / 2; --cut)
        if (text[cut - 1] == U' ') return cut;
    std::size_t cut = limit;
    while (cut > start + 1 && AttachesToPrevious(text[cut])) // a mark stays with its letter
        --cut;
    return cut;
}

struct BufferDeleter {
    void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};

// Shapes text[start, end) in the run's face and script, with the whole text as context.
void ShapePiece(const Run& run, std::u32string_view text, std::size_t start, std::size_t end,
                hb_language_t language, int& width, const PlaceGlyph& place) {
    static_assert(sizeof(char32_t) == sizeof(hb_codepoint_t));
    // The lock held by every caller makes one buffer for all enough.
    static const std::unique_ptr<hb_buffer_t, BufferDeleter> buffer(hb_buffer_create());
    hb_buffer_clear_contents(buffer.get());
    hb_buffer_add_codepoints(buffer.get(), reinterpret_cast<const hb_codepoint_t*>(text.data()),
                             static_cast<int>(text.size()), static_cast<unsigned>(start),
                             static_cast<int>(end - start));
    hb_buffer_set_script(buffer.get(), run.Script);
    hb_buffer_set_direction(buffer.get(),
                            IsRightToLeft(run.Script) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_language(buffer.get(), language);
    hb_shape(run.Face->Shaper(), buffer.get(), nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
    for (unsigned i = 0; i < count; ++i) {
        place({run.Face, infos[i].codepoint, width + RoundToPixels(positions[i].x_offset),
               RoundToPixels(positions[i].y_offset)});
        width += RoundToPixels(positions[i].x_advance) + run.Face->AdvanceExtra();
    }
}

int Shape(FaceChain& faces, std::u32string_view text, std::string_view language,
          const PlaceGlyph& place) {
    const hb_language_t shapedIn =
        language.empty()
            ? HB_LANGUAGE_INVALID
            : hb_language_from_string(language.data(), static_cast<int>(language.size()));
    int width = 0;
    for (const Run& run : SplitIntoRuns(faces, text))
        for (std::size_t start = run.Start; start < run.Start + run.Length;) {
            const std::size_t end = PieceEnd(text, run, start);
            ShapePiece(run, text, start, end, shapedIn, width, place);
            start = end;
        }
    return width;
}

// Characters in a row that one face draws, found without HarfBuzz's Unicode data.
struct FaceRun {
    std::size_t Start = 0;
    std::size_t Length = 0;
    SizedFace* Face = nullptr;
};

std::vector<FaceRun> SplitByFace(FaceChain& faces, std::u32string_view text) {
    std::vector<FaceRun> runs;
    for (std::size_t i = 0; i < text.size(); ++i) {
        SizedFace* face = &faces.FaceFor(text[i]);
        if (!runs.empty() && runs.back().Face == face)
            ++runs.back().Length;
        else
            runs.push_back({i, 1, face});
    }
    return runs;
}

} // namespace

int LayOutLine(FaceChain& faces, std::u32string_view text, std::string_view language,
               const PlaceGlyph& place) {
    const std::vector<FaceRun> runs = SplitByFace(faces, text);
    const bool asIs = std::ranges::all_of(runs, [text, language](const FaceRun& run) {
        return ShapesAsIs(*run.Face, text.substr(run.Start, run.Length), language);
    });
    if (!asIs) {
        const std::string& missing = LoadHarfBuzz();
        if (missing.empty()) return Shape(faces, text, language, place);
        ReportUndrawableText(missing + ": text is laid out unshaped");
    }
    int width = 0;
    for (const FaceRun& run : runs)
        PlaceAsIs(*run.Face, text.substr(run.Start, run.Length), width, place);
    return width;
}

} // namespace Platform
