#pragma once
// HarfBuzz is loaded with the first line that needs shaping (LineLayout), not when the program
// starts: with the libraries it needs (GLib, Graphite, PCRE2), it is as much for the loader as
// all the rest together, and a line that shaping would leave as it is does not need it. Until
// LoadHarfBuzz has succeeded, no hb_* function may be called. The text code includes this header
// instead of HarfBuzz's own and so calls each function through the pointer LoadHarfBuzz fills
// (LazyLibrary.h).

#include "toolkit/platform/linux/LazyLibrary.h"

#include <hb-ft.h>
#include <hb.h>
#include <string>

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

FB_HARFBUZZ_FUNCTIONS(FB_LAZY_POINTER)
#define hb_buffer_add_codepoints FB_LAZY(hb_buffer_add_codepoints)
#define hb_buffer_clear_contents FB_LAZY(hb_buffer_clear_contents)
#define hb_buffer_create FB_LAZY(hb_buffer_create)
#define hb_buffer_destroy FB_LAZY(hb_buffer_destroy)
#define hb_buffer_get_glyph_infos FB_LAZY(hb_buffer_get_glyph_infos)
#define hb_buffer_get_glyph_positions FB_LAZY(hb_buffer_get_glyph_positions)
#define hb_buffer_set_direction FB_LAZY(hb_buffer_set_direction)
#define hb_buffer_set_language FB_LAZY(hb_buffer_set_language)
#define hb_buffer_set_script FB_LAZY(hb_buffer_set_script)
#define hb_font_destroy FB_LAZY(hb_font_destroy)
#define hb_ft_font_create_referenced FB_LAZY(hb_ft_font_create_referenced)
#define hb_ft_font_set_load_flags FB_LAZY(hb_ft_font_set_load_flags)
#define hb_language_from_string FB_LAZY(hb_language_from_string)
#define hb_script_get_horizontal_direction FB_LAZY(hb_script_get_horizontal_direction)
#define hb_shape FB_LAZY(hb_shape)
#define hb_unicode_funcs_get_default FB_LAZY(hb_unicode_funcs_get_default)
#define hb_unicode_general_category FB_LAZY(hb_unicode_general_category)
#define hb_unicode_script FB_LAZY(hb_unicode_script)

namespace Platform {

// Loads HarfBuzz once. Empty when it is there; else one line naming what is missing.
const std::string& LoadHarfBuzz();

} // namespace Platform
