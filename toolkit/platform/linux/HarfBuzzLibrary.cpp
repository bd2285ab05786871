// The HarfBuzz functions the text code calls. HarfBuzz's hb_ft functions shape with the
// program's own FreeType faces: the program offers its FreeType to the libraries it loads
// (CMakeLists.txt), so the one HarfBuzz brings along goes unused.

#include "toolkit/platform/linux/HarfBuzzLibrary.h"

#include "toolkit/platform/linux/LazyLibrary.h"

#define FB_HARFBUZZ_FUNCTIONS(X)                                                                   \
    X(hb_buffer_add_codepoints)                                                                    \
    X(hb_buffer_clear_contents)                                                                    \
    X(hb_buffer_create)                                                                            \
    X(hb_buffer_destroy)                                                                           \
    X(hb_buffer_get_glyph_infos)                                                                   \
    X(hb_buffer_get_glyph_positions)                                                               \
    X(hb_buffer_set_direction)                                                                     \
    X(hb_buffer_set_language)                                                                      \
    X(hb_buffer_set_script)                                                                        \
    X(hb_font_destroy)                                                                             \
    X(hb_ft_font_create_referenced)                                                                \
    X(hb_ft_font_set_load_flags)                                                                   \
    X(hb_language_from_string)                                                                     \
    X(hb_script_get_horizontal_direction)                                                          \
    X(hb_shape)                                                                                    \
    X(hb_unicode_funcs_get_default)                                                                \
    X(hb_unicode_general_category)                                                                 \
    X(hb_unicode_script)

FB_HARFBUZZ_FUNCTIONS(FB_LAZY_FUNCTION)

namespace Platform {

namespace {

constexpr Platform::LazyFunction HarfBuzzFunctions[] = {FB_HARFBUZZ_FUNCTIONS(FB_LAZY_SLOT)};

} // namespace

const std::string& LoadHarfBuzz() {
    static const std::string missing =
        Platform::LoadLazyLibrary("libharfbuzz.so.0", HarfBuzzFunctions);
    return missing;
}

} // namespace Platform
