/*
 * Turns a line of code points into placed glyphs in two steps: SplitIntoRuns cuts the text where
 * the face or script changes, then ShapeRun has HarfBuzz shape each run and appends its glyphs at
 * the pen. The pen is the line's Width, which grows as glyphs are added, so the runs must be
 * shaped in text order. All runs share one HarfBuzz buffer, which is why the font lock must be
 * held.
 */
#include "toolkit/platform/linux/LineLayout.h"

#include <memory>

namespace Text {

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

struct BufferDeleter {
    void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};

void ShapeRun(const Run& run, const std::vector<hb_codepoint_t>& text, hb_language_t language,
              LineLayout& line) {
    // The lock held by every caller makes one buffer for all enough.
    static const std::unique_ptr<hb_buffer_t, BufferDeleter> buffer(hb_buffer_create());
    hb_buffer_clear_contents(buffer.get());
    // HarfBuzz gets the whole text with the run's offset and length, so it can see the
    // neighbouring characters as context while producing glyphs for this run alone.
    hb_buffer_add_codepoints(buffer.get(), text.data(), static_cast<int>(text.size()),
                             static_cast<unsigned>(run.Start), static_cast<int>(run.Length));
    hb_buffer_set_script(buffer.get(), run.Script);
    hb_buffer_set_direction(buffer.get(),
                            IsRightToLeft(run.Script) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_language(buffer.get(), language);
    hb_shape(run.Face->Shaper(), buffer.get(), nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
    for (unsigned i = 0; i < count; ++i) {
        // Offsets shift this glyph only; the pen moves by the advance, rounded glyph by glyph so
        // that Width stays in whole pixels.
        line.Glyphs.push_back({run.Face, infos[i].codepoint,
                               line.Width + RoundToPixels(positions[i].x_offset),
                               RoundToPixels(positions[i].y_offset)});
        line.Width += RoundToPixels(positions[i].x_advance) + run.Face->AdvanceExtra();
    }
}

} // namespace

LineLayout LayOutLine(FaceChain& faces, std::u32string_view text, hb_language_t language) {
    const std::vector<hb_codepoint_t> codepoints(text.begin(), text.end());
    LineLayout line;
    for (const Run& run : SplitIntoRuns(faces, text))
        ShapeRun(run, codepoints, language, line);
    return line;
}

} // namespace Text
