# Edition B's Windows build: 64-bit, with Debian's mingw-w64 (posix threads, for std::thread and
# friends). The C and C++ runtimes are linked in, so the executable runs on a bare Windows.
set(FB_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
