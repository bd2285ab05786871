# Debian's -dev packages, found through pkg-config.
if(WIN32)
    # A Windows build draws text with GDI and decodes JPEG with WIC; its tests build GoogleTest
    # from source themselves (tests/win32).
    return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(LIBJPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
if(FB_TESTS)
    find_package(GTest REQUIRED)
endif()
if(FB_BENCH)
    find_package(benchmark REQUIRED)
endif()
