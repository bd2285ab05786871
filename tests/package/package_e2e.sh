#!/usr/bin/env bash
# The Debian package as a user gets it: built from the user build, held to lintian (no error, no
# warning; overrides only with their reason), unpacked with dpkg-deb into a scratch folder, its
# files where Debian wants them and its executables stripped, and both boards opened from
# there under Xvfb and openbox and closed again.
#
#   package_e2e.sh SOURCE-DIR VERSION

set -u
source "$(dirname "$0")/../checks.sh"
source_dir=$1
version=$2
XSESSION_TIMEOUT=${XSESSION_TIMEOUT:-15}
source "$(dirname "$0")/../x11/xsession.sh"

# The build's own output shows only when it fails.
build_log=$(mktemp -t package-build.XXXXXX) || exit 1
trap 'rm -f -- "$build_log"; xsession_stop' EXIT
if ! (cd "$source_dir" && cmake --preset user && cmake --build --preset user --target deb) \
    >"$build_log" 2>&1; then
    cat "$build_log" >&2
    echo "FAILED: the package did not build" >&2
    exit 1
fi
deb=$source_dir/build/user/fridgeboard_${version}_$(dpkg --print-architecture).deb

# Lintian's tags on stdout are the verdict; its stderr says only how it runs (e.g. as root).
tags=$(lintian --no-tag-display-limit "$deb" 2>/dev/null)
no_errors_or_warnings() { ! grep -E '^[EW]: ' <<<"$tags" >&2; }
check "lintian reports no error and no warning" no_errors_or_warnings
overridden_with_reason() {
    local file
    file=$(mktemp) && dpkg-deb --fsys-tarfile "$deb" |
        tar -xO ./usr/share/lintian/overrides/fridgeboard >"$file"
    # Each override follows a comment that gives its reason.
    awk '/^#/ {reason = 1; next} NF && !reason {print "  no reason for: " $0; bad = 1}
         NF == 0 {reason = 0} END {exit bad}' "$file" >&2
    local status=$?
    rm -f -- "$file"
    return $status
}
check "every lintian override gives its reason" overridden_with_reason

xsession_start || exit 1
root=$XSESSION_DIR/root
dpkg-deb -x "$deb" "$root"
has() { [[ -e $root/$1 || -L $root/$1 ]] || { echo "  missing $1" >&2; return 1; }; }
stripped() { ! readelf --sections --wide "$1" | grep -E '\.symtab|\.debug_' >&2; }
for file in usr/share/doc/fridgeboard/copyright usr/share/doc/fridgeboard/changelog.gz \
    usr/share/icons/hicolor/scalable/apps/fridgeboard.svg; do
    check "the package has $file" has "$file"
done
for program in fridgeboard-a fridgeboard-b fridgeboard-form fridgeboard-snapshot; do
    check "the package has $program" has "usr/bin/$program"
    check "the package has $program's manual page" has "usr/share/man/man1/$program.1.gz"
    check "$program is stripped" stripped "$root/usr/bin/$program"
    check "$program from the package says its version" \
        equals "$program $version" "$("$root/usr/bin/$program" --version)"
done
for size in 16 32 48 64 128 256; do
    check "the package has the ${size}px icon" \
        has "usr/share/icons/hicolor/${size}x$size/apps/fridgeboard.png"
done

# Each board, started from the unpacked tree, shows its window and ends with status 0 when the
# window manager closes it.
for edition in a b; do
    case $edition in
    a) caption="Тут ви можете позначити автора" ;;
    b) caption="Ваше прізіище, ім'я та клас" ;;
    esac
    check "the package has fridgeboard-$edition's desktop entry" \
        has "usr/share/applications/fridgeboard-$edition.desktop"
    xsession_spawn --log "$XSESSION_DIR/$edition.log" "$root/usr/bin/fridgeboard-$edition"
    pid=$XSESSION_PID
    window=$(timeout "$XSESSION_TIMEOUT" xdotool search --sync --onlyvisible --name "^$caption\$" |
        head -n1)
    if check "fridgeboard-$edition from the package shows its board" test -n "$window"; then
        wmctrl -i -c "$window"
        check "fridgeboard-$edition from the package ends with status 0 on close" \
            exited_with "$pid" 0
    else
        cat "$XSESSION_DIR/$edition.log" >&2
    fi
done

echo "--- lintian:"
echo "$tags"
checks_done
