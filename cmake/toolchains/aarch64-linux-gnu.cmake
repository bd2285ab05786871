# The Linux programs for 64-bit ARM, with Debian's cross compiler against Debian's arm64
# libraries (multiarch, beside the host's). Built programs run through qemu-aarch64 in user
# mode, as no binfmt handler is registered on the build machines: CTest prepends it to the test
# programs, and the test scripts take it from FB_EMULATOR (the linux-arm64 test preset).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_ASM_COMPILER aarch64-linux-gnu-gcc)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
