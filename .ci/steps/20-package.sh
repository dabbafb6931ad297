#!/usr/bin/env bash
# Builds the Debian package, installs it with apt, starts the installed wizard the way the
# desktop menu does, checks that the welcome page comes up, presses Cancel and expects the
# program to end with code 0 without writing its settings. Removes the package again.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build}
# shellcheck source=scripts/lib/xdrive.sh
source "$root/scripts/lib/xdrive.sh"

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

work=$(mktemp -d)
program_pid=""
installed=false
cleanup() {
    [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
    xdrive_stop
    if $installed; then
        "${sudo_cmd[@]}" apt-get remove -y -qq postwain >/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "package: $*" >&2
    exit 1
}

"$root/scripts/build.sh"
(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
debs=("$work"/package/postwain_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no .deb"
echo "built $(basename "${debs[0]}"): $(dpkg-deb -f "${debs[0]}" Depends)"
for need in libqt6widgets6 libqt6printsupport6 libqt6gui6 fonts-liberation; do
    dpkg-deb -f "${debs[0]}" Depends | grep -Eq "(^|, )$need( |,|$)" ||
        fail "the package does not depend on $need"
done

"${sudo_cmd[@]}" apt-get install -y -qq --reinstall "${debs[0]}" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get could not install the package"; }
installed=true

desktop=/usr/share/applications/postwain.desktop
for file in /usr/bin/postwain "$desktop" /usr/share/icons/hicolor/scalable/apps/postwain.svg; do
    [ -f "$file" ] || fail "$file is not installed"
done
# The batch program beside the wizard, with its manual, starting without a display.
[ -x /usr/bin/postwain-batch ] || fail "/usr/bin/postwain-batch is not installed"
compgen -G '/usr/share/man/man1/postwain-batch.1*' >/dev/null ||
    fail "the manual of postwain-batch is not installed"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/postwain-batch --version |
    grep -q '^postwain-batch ' || fail "the installed postwain-batch does not start"
grep -qx 'Categories=Office;Printing;' "$desktop" || fail "$desktop lacks its categories"
launcher=$(sed -n 's/^Exec=//p' "$desktop")
[ -x "$launcher" ] || fail "the desktop entry starts \"$launcher\", which is not a program"

# A fresh user: the launcher gives the wizard a folder in the home directory to work in.
home="$work/home"
mkdir -p "$home"
xdrive_start
HOME="$home" "$launcher" &
program_pid=$!

# The welcome page: the window "Postwain" of the welcome page's size (349 x 225 outside,
# less the frame).
page=$(xdrive_window "Postwain" 30) || fail "the welcome page did not come up"
eval "$(xdotool getwindowgeometry --shell "$page")"
if [ "$WIDTH" -ne 341 ] || [ "$HEIGHT" -ne 198 ]; then
    fail "the welcome page is ${WIDTH} x ${HEIGHT}, not 341 x 198"
fi
[ -d "$home/Postwain" ] || fail "the launcher made no folder $home/Postwain"

xdrive_panel_button "$page" 80 128 1 # Cancel
code=$(xdrive_exit_code "$program_pid" 10) || fail "Cancel did not end the program"
program_pid=""
[ "$code" -eq 0 ] || fail "the program ended with code $code after Cancel"
[ -z "$(ls -A "$home/Postwain")" ] || fail "Cancel left files behind: $(ls -A "$home/Postwain")"
echo "package: installed, started from its desktop entry, Cancel ended it with code 0"
