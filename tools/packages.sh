# The Debian packages the project builds, tests and runs with. Sourced by ./check and ./run.
# shellcheck shell=bash
# Building the programs and tools and opening the board (./run, the user preset); on a Wayland
# compositor without server-side frames, libdecor's plugin draws the window's.
BUILD_PACKAGES=(
    cmake ninja-build g++ pkg-config python3
    libfontconfig-dev libfreetype-dev libharfbuzz-dev fonts-dejavu-core fonts-dejavu-extra
    libpng-dev libjpeg62-turbo-dev
    libx11-dev libx11-xcb-dev libxext-dev
    libwayland-dev wayland-protocols libdecor-0-dev libdecor-0-plugin-1-cairo
    libxkbcommon-dev
    libdbus-1-dev
)
# The Windows executables: cross compilers, GoogleTest's sources for them, Wine to run them.
WINDOWS_PACKAGES=(
    g++-mingw-w64-i686 g++-mingw-w64-x86-64 mingw-w64 googletest
    wine wine32:i386 wine64
)
# The tests, the sanitizer build, the benchmarks and the formatting check, and every tool their
# scripts call; making the Debian package and testing it and the archives.
TEST_PACKAGES=(
    clang libclang-rt-14-dev libgtest-dev libgmock-dev clang-format
    libbenchmark-dev libpixman-1-dev libxdamage-dev libxfixes-dev libxtst-dev
    xvfb xdotool openbox x11-utils wmctrl desktop-file-utils procps
    sway grim weston
    wtype
    librsvg2-bin libjpeg-turbo-progs imagemagick libimage-exiftool-perl
    dpkg-dev lintian mandoc unzip
)
# The files a start opens, for the test that one without a display starts no font system.
TEST_PACKAGES+=(strace)
# A screen reader's side: a session bus, at-spi2-core's bus launcher and registry, the client
# library for Debian's python3.
TEST_PACKAGES+=(
    dbus-daemon
    at-spi2-core
    python3-pyatspi
    python3-dbus
)
# A font without Cyrillic, for the board's report of text no installed font can draw.
TEST_PACKAGES+=(fonts-urw-base35)
# The Linux programs for 64-bit ARM (the preset linux-arm64): the cross compiler, the build's
# libraries and the tests' for arm64, installed beside the host's, and qemu's user mode to run
# what it builds.
ARM64_PACKAGES=(
    g++-aarch64-linux-gnu qemu-user
    libfontconfig-dev:arm64 libfreetype-dev:arm64 libharfbuzz-dev:arm64
    libpng-dev:arm64 libjpeg62-turbo-dev:arm64
    libx11-dev:arm64 libx11-xcb-dev:arm64 libxext-dev:arm64
    libwayland-dev:arm64 libdecor-0-dev:arm64
    libgtest-dev:arm64 libgmock-dev:arm64 pkgconf:arm64
    libdbus-1-dev:arm64
    libxkbcommon-dev:arm64
)

# Installs what is missing when root; otherwise prints the exact command and fails.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    # 32-bit Wine comes from the i386 architecture, the arm64 libraries from arm64.
    local foreign=() steps="" architecture
    for architecture in i386 arm64; do
        if [[ " ${missing[*]}" == *":$architecture"* ]] &&
            ! dpkg --print-foreign-architectures | grep -qx "$architecture"; then
            foreign+=("$architecture")
            steps+="dpkg --add-architecture $architecture && "
        fi
    done
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages. Install them with:" >&2
        echo "  sudo sh -c '${steps}apt-get update && apt-get install -y ${missing[*]}'" >&2
        return 1
    fi
    echo "Installing ${missing[*]}" >&2
    for architecture in "${foreign[@]}"; do dpkg --add-architecture "$architecture"; done
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}
