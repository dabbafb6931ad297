#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages of one or more sets, when missing:
#   run      building and running the wizard: compiler, CMake, Qt, fonts, CUPS client
#            libraries, the translations of Qt's own dialogs
#   package  run, and what building the Debian package needs (cpack's dpkg-shlibdeps)
#   test     package, and everything the tests and CI need: test and benchmark libraries,
#            a CUPS scheduler with a PDF queue, clang with its sanitizer and fuzzer run-time,
#            a private X server and its tools, the package checkers, and the checkers of the
#            sources' layout (clang-format) and of the shell scripts (shellcheck)
# Without a set it installs the test set, everything.
set -euo pipefail

run=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-svg-dev libgl-dev libcups2-dev
    fonts-liberation qt6-translations-l10n
)
package=(
    "${run[@]}"
    dpkg-dev file
)
test=(
    "${package[@]}"
    libgtest-dev libgmock-dev libbenchmark-dev locales
    cups printer-driver-cups-pdf poppler-utils
    clang-14 libclang-rt-14-dev
    xvfb xauth xdotool imagemagick
    lintian appstream desktop-file-utils
    clang-format-14 shellcheck
)

usage() {
    echo "usage: $0 [run|package|test]..." >&2
    exit 2
}

packages=()
for set in "${@:-test}"; do
    case $set in
    run) packages+=("${run[@]}") ;;
    package) packages+=("${package[@]}") ;;
    test) packages+=("${test[@]}") ;;
    *) usage ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
