# The Debian packages the project builds, tests and runs with. Sourced by ./check and ./run.
# shellcheck shell=bash
BUILD_PACKAGES=(
    cmake ninja-build g++ pkg-config clang libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libfontconfig-dev libfreetype-dev libharfbuzz-dev fonts-dejavu-core fonts-dejavu-extra
    libpng-dev libjpeg62-turbo-dev libpixman-1-dev
    libx11-dev libxext-dev libxdamage-dev libxfixes-dev
)
TEST_PACKAGES=(
    xvfb xdotool openbox x11-utils wmctrl
    librsvg2-bin libjpeg-turbo-progs imagemagick libimage-exiftool-perl python3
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
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages. Install them with:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        return 1
    fi
    echo "Installing ${missing[*]}" >&2
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
