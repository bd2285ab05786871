# What both mingw-w64 toolchains share; the including file sets FB_MINGW_TRIPLE.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${FB_MINGW_TRIPLE})

set(CMAKE_C_COMPILER ${FB_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FB_MINGW_TRIPLE}-g++-posix)
set(CMAKE_ASM_COMPILER ${FB_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_RC_COMPILER ${FB_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${FB_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No libgcc, libstdc++ or winpthread DLL beside the executable.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# GCC 12 warns of overlapping copies inside its own std::string code in optimised 32-bit builds,
# where none can overlap (its bug 105651); real warnings stay on.
string(APPEND CMAKE_CXX_FLAGS_INIT " -Wno-restrict")
