# One warning policy for every target of ours.
add_library(fb_warnings INTERFACE)
target_compile_options(fb_warnings INTERFACE
    -Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion -Wno-missing-field-initializers -Werror=return-type)
# CI holds the warnings at zero; a plain build only shows them, so a newer compiler's new warning
# does not stop someone from building the program.
option(FB_WERROR "Treat warnings as errors" OFF)
if(FB_WERROR)
    target_compile_options(fb_warnings INTERFACE -Werror)
endif()
