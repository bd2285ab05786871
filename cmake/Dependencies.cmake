# Debian's -dev packages, found through pkg-config.
if(WIN32)
    # A Windows build draws text with GDI and decodes JPEG with WIC; its tests build GoogleTest
    # from source themselves (tests/win32).
    return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# The build machine's Python, which a cross build's tests must not start through its emulator.
set_property(TARGET Python3::Interpreter PROPERTY CROSSCOMPILING_EMULATOR "")
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
# HarfBuzz is loaded with the fonts (HarfBuzzLibrary.cpp): its headers only.
pkg_check_modules(HARFBUZZ REQUIRED harfbuzz)
add_library(fb_harfbuzz_headers INTERFACE)
target_include_directories(fb_harfbuzz_headers SYSTEM INTERFACE ${HARFBUZZ_INCLUDE_DIRS})
# libdbus-1 is loaded when the accessibility bridge first needs it (DBusLibrary.cpp): its
# headers only.
pkg_check_modules(DBUS REQUIRED dbus-1)
add_library(fb_dbus_headers INTERFACE)
target_include_directories(fb_dbus_headers SYSTEM INTERFACE ${DBUS_INCLUDE_DIRS})
pkg_check_modules(LIBJPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)

# The programs link in the archives Debian ships for these: each shared library fewer is one
# fewer for the loader to map, relocate and bind before the first frame (about 0.1 ms apiece
# here). The C library, and what has no archive, stays shared.
#   fb_archives(<target> <module>... [WHOLE <library>...])
# WHOLE names libraries linked whole, not only the parts the program calls.
function(fb_archives target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "WHOLE")
    pkg_check_modules(${target} REQUIRED ${arg_UNPARSED_ARGUMENTS})
    # A library that others need must come after them: keep each name's last place.
    set(names ${${target}_STATIC_LIBRARIES})
    list(REVERSE names)
    list(REMOVE_DUPLICATES names)
    list(REVERSE names)
    set(libraries)
    foreach(name IN LISTS names)
        if(name MATCHES "^(c|m|pthread|dl|rt)$")
            list(APPEND libraries ${name})
            continue()
        endif()
        find_library(FB_ARCHIVE_${name} NAMES lib${name}.a HINTS ${${target}_STATIC_LIBRARY_DIRS})
        if(FB_ARCHIVE_${name} AND name IN_LIST arg_WHOLE)
            list(APPEND libraries "$<LINK_LIBRARY:WHOLE_ARCHIVE,${FB_ARCHIVE_${name}}>")
        elseif(FB_ARCHIVE_${name})
            list(APPEND libraries ${FB_ARCHIVE_${name}})
        else()
            list(APPEND libraries ${name})
        endif()
    endforeach()
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    target_include_directories(${target} INTERFACE ${${target}_STATIC_INCLUDE_DIRS})
    target_compile_options(${target} INTERFACE ${${target}_STATIC_CFLAGS_OTHER})
    target_link_libraries(${target} INTERFACE ${libraries})
endfunction()
# HarfBuzz, loaded later, shapes with the program's own FreeType faces: the program carries all
# of FreeType and offers it to the libraries it loads, so the copy HarfBuzz brings goes unused.
fb_archives(fb_font_archives fontconfig freetype2 WHOLE freetype)
target_link_options(fb_font_archives INTERFACE "LINKER:--export-dynamic-symbol=FT_*")
fb_archives(fb_jpeg_archive libjpeg)
if(FB_TESTS)
    find_package(GTest REQUIRED)
endif()
if(FB_BENCH)
    find_package(benchmark REQUIRED)
endif()
