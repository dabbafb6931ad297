#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package and checks it as Debian would: lintian with no error and no
# warning, the AppStream metadata and the desktop entry valid, a compressed man page for
# every program. Installs it with apt, starts the installed wizard the way the desktop menu
# does, checks that the welcome page comes up, presses Cancel and expects the program to end
# with code 0 without writing its settings. Removes the package again.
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

"$root/scripts/deps.sh" test # lintian, appstreamcli and desktop-file-validate among them
"$root/scripts/build.sh"
(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
debs=("$work"/package/postwain_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no .deb"
echo "built $(basename "${debs[0]}"): $(dpkg-deb -f "${debs[0]}" Depends)"
for need in libqt6widgets6 libqt6printsupport6 libqt6gui6 fonts-liberation qt6-translations-l10n; do
    dpkg-deb -f "${debs[0]}" Depends | grep -Eq "(^|, )$need( |,|$)" ||
        fail "the package does not depend on $need"
done

# The package's version, the Debian changelog's newest entry and the AppStream metadata's
# newest release name the same release.
version=$(dpkg-deb -f "${debs[0]}" Version)
changelog_version=$(dpkg-parsechangelog -l "$root/data/debian/changelog" -S Version)
[ "$changelog_version" = "$version" ] ||
    fail "the package is version $version, its changelog's newest entry $changelog_version"
release=$(grep -o -m 1 '<release version="[^"]*"' "$root"/data/*.metainfo.xml | cut -d '"' -f 2)
[ "$release" = "${version%-*}" ] ||
    fail "the package is version $version, the AppStream metadata's newest release $release"

# lintian exits non-zero on any error or warning; overrides are in the package itself.
if ! lintian --fail-on error,warning --info "${debs[0]}" >"$work/lintian.log" 2>&1; then
    cat "$work/lintian.log" >&2
    fail "lintian found errors or warnings in $(basename "${debs[0]}")"
fi
! grep -E '^[EW]: ' "$work/lintian.log" || fail "lintian found errors or warnings"
echo "package: lintian reports no error and no warning"
# The metadata as software centres read it from the package: the component and its
# desktop entry together.
dpkg-deb -x "${debs[0]}" "$work/tree"
appstreamcli validate-tree --explain "$work/tree" ||
    fail "the package's AppStream metadata or desktop entry is not valid"

"${sudo_cmd[@]}" apt-get install -y -qq --reinstall "${debs[0]}" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get could not install the package"; }
installed=true

desktop=/usr/share/applications/postwain.desktop
metainfo=/usr/share/metainfo/org.postwain.postwain.metainfo.xml
for file in /usr/bin/postwain "$desktop" "$metainfo" /usr/share/doc/postwain/copyright \
    /usr/share/doc/postwain/changelog.Debian.gz; do
    [ -f "$file" ] || fail "$file is not installed"
done
# The batch program beside the wizard, starting without a display.
[ -x /usr/bin/postwain-batch ] || fail "/usr/bin/postwain-batch is not installed"
batch_version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/postwain-batch --version) ||
    fail "the installed postwain-batch does not start"
[[ $batch_version == "postwain-batch "* ]] || fail "postwain-batch --version says \"$batch_version\""
grep -qx 'Categories=Office;Publishing;Qt;' "$desktop" || fail "$desktop lacks its categories"
desktop-file-validate "$desktop" || fail "$desktop is not a valid desktop entry"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
    fail "the desktop entry's icon \"$icon\" is not installed"
appstreamcli validate --explain "$metainfo" || fail "$metainfo is not valid AppStream metadata"
grep -q '<launchable type="desktop-id">postwain.desktop</launchable>' "$metainfo" ||
    fail "$metainfo does not name the desktop entry as its launchable"
# Every program of the package has its man page, compressed.
for program in $(dpkg -L postwain | grep '^/usr/bin/'); do
    man -w "$(basename "$program")" | grep -q "/man1/$(basename "$program").1.gz$" ||
        fail "$program has no compressed man page"
done
echo "package: desktop entry, icon, AppStream metadata and man pages checked"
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
