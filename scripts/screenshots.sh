#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the pictures in docs/screenshots: starts the built wizard on a private X server in a
# scratch folder, walks every page as a user would (a catalogue size, a recipient and a
# return address typed and saved, an instruction line, the feed "Horizontal" at "Center"),
# opens the print dialog from Finish and cancels it, so nothing is printed, then ends the
# wizard with Cancel.
#
#   scripts/screenshots.sh            builds first, then takes the pictures
#   BUILD_DIR=... scripts/screenshots.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
out=$root/docs/screenshots
# shellcheck source=scripts/lib/xdrive.sh
source "$root/scripts/lib/xdrive.sh"

"$root/scripts/build.sh" >/dev/null
program=$build/postwain
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }

scratch=$(mktemp -d)
program_pid=""
cleanup() {
    [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
    xdrive_stop
    rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
    echo "screenshots: $*" >&2
    exit 1
}

shoot() {
    xdrive_picture "$1" "$out/$2.png"
    echo "  $2.png"
}

mkdir -p "$out"
xdrive_start
# The program keeps its files in the folder it runs in. It runs as the desktop menu starts
# it, in the folder Postwain of the home folder, but of a scratch home: the pictures show a
# first run, no real address book is touched, and the print dialog offers its PDF file in
# that folder, as it does for a user. The print dialog is Qt's and speaks the user's
# language; the pictures show it in English whatever the language of the session.
home=$scratch/home
mkdir -p "$home/Postwain"
(cd "$home/Postwain" && HOME=$home LANG=C.UTF-8 LC_ALL='' LC_MESSAGES='' LANGUAGE='' exec "$program") &
program_pid=$!

page=$(xdrive_window "Postwain" 30) || fail "the welcome page did not come up"
shoot "$page" 1-welcome
xdrive_panel_button "$page" 80 128 0 # Next

page=$(xdrive_window "Envelope Size") || fail "no envelope size page"
# "#10 Envelope", the fourth row of the size list (rows of 16 pixels, the list at 24, 32).
xdrive_click "$page" 120 $((32 + 2 + 3 * 16 + 8))
shoot "$page" 2-envelope-size
xdrive_panel_button "$page" 120 216 1 # Next

# The two address pages: type an address into the text box, save it to the book, Next.
address_page() {
    local caption=$1 picture=$2 book=$3 text=$4
    page=$(xdrive_window "$caption") || fail "no page \"$caption\""
    xdrive_click "$page" 190 190 # the text box
    local line first=true
    while IFS= read -r line; do
        $first || xdrive_key "$page" Return
        first=false
        xdrive_type "$page" "$line"
    done <<<"$text"
    xdrive_click "$page" 421 188 # Save Addr
    # One record of 357 bytes in the book, or the clicks missed their controls.
    [ "$(stat -c %s "$home/Postwain/$book" 2>/dev/null)" = 357 ] ||
        fail "Save Addr on \"$caption\" did not save one address in $book"
    shoot "$page" "$picture"
    xdrive_panel_button "$page" 112 392 1 # Next
}
address_page "Address Envelope" 3-recipient-address Address.Fil $'Ms. Ada Whitfield\n1742 Larkspur Lane\nSpringfield, IL 62704'
address_page "Return Address" 4-return-address Return.Fil $'Tom Barlow\n88 Harbour Road\nPortland, ME 04101'

page=$(xdrive_window "Special Features") || fail "no special features page"
xdrive_click "$page" 268 52 # the instruction line
xdrive_type "$page" "Do Not Fold"
shoot "$page" 5-instructions
xdrive_panel_button "$page" 152 144 1 # Next

page=$(xdrive_window "Envelope Orientation") || fail "no orientation page"
# Fed long side first, in the middle: "Horizontal" (the second item of the group at 328, 8,
# whose items lie at 64, 16) and "Center" (the second item of the group at 16, 8).
xdrive_click "$page" $((328 + 64 + 20)) $((8 + 16 + 49))
xdrive_click "$page" $((16 + 16 + 20)) $((8 + 16 + 46))
shoot "$page" 6-envelope-orientation
xdrive_panel_button "$page" 352 192 1 # Finish

dialog=$(xdrive_window "Print" 20) || fail "Finish opened no print dialog"
shoot "$dialog" 7-print-dialog
xdrive_key "$dialog" Escape
xdrive_window_gone "Print" || fail "the print dialog did not close"

page=$(xdrive_window "Envelope Orientation") || fail "the orientation page is gone"
xdrive_panel_button "$page" 352 192 2 # Cancel
code=$(xdrive_exit_code "$program_pid" 10) || fail "Cancel did not end the program"
program_pid=""
[ "$code" -eq 0 ] || fail "the program ended with code $code"
[ ! -e "$home/Postwain/Postwain.Cfg" ] || fail "the settings were written, so something was printed"
echo "screenshots: saved in ${out#"$root"/}"
