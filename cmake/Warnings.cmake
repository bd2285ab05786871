# One warning policy for every target of ours.
add_library(fb_warnings INTERFACE)
target_compile_options(fb_warnings INTERFACE
    -Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion -Wno-missing-field-initializers -Werror=return-type)
