#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The layout of every C++ file that git tracks, as the repository's .clang-format gives it.
#   scripts/format.sh check [FILE...]   lists the files that clang-format would change, fails
#                                       if there is one
#   scripts/format.sh apply [FILE...]   formats them in place
# Without files it takes every tracked .cpp and .h file. clang-format 14 is Debian 12's, the
# one the test set of scripts/deps.sh installs; another version lays some lines out otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=${CLANG_FORMAT:-clang-format-14}
mode=${1:-check}
case $mode in
check | apply) ;;
*)
    echo "usage: $0 [check|apply] [FILE...]" >&2
    exit 2
    ;;
esac
shift || true

if ! command -v "$clang_format" >/dev/null; then
    echo "format: $clang_format is missing; scripts/deps.sh test installs it" >&2
    exit 1
fi

files=("$@")
if [ ${#files[@]} -eq 0 ]; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi

if [ "$mode" = apply ]; then
    "$clang_format" -i "${files[@]}"
    exit 0
fi
unformatted=()
for file in "${files[@]}"; do
    "$clang_format" --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [ ${#unformatted[@]} -gt 0 ]; then
    printf 'not formatted: %s\n' "${unformatted[@]}" >&2
    echo "Run scripts/format.sh apply to format them." >&2
    exit 1
fi
echo "format: all ${#files[@]} C++ files are formatted"
