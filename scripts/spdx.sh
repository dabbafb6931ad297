#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The licence line at the top of every source file that git tracks.
#   scripts/spdx.sh check   lists every source file without its line and fails if there is one
#   scripts/spdx.sh apply   adds the line where it is missing
# Source files are the program's and the build's: C++, CMake, shell scripts (by name or by
# their #! line), desktop entries, XML (the AppStream metadata, the icon) and man pages.
# Documents, pictures, test data (the fuzz corpus, contacts files) and the Debian packaging
# data, which states the licences itself, are not. A tracked file of a kind the table below
# does not know fails the check: add its kind there.
set -euo pipefail
cd "$(dirname "$0")/.."

licence=GPL-3.0-or-later

# The comment form of the file's kind: cpp, hash, xml or roff; none for a file that is not
# source; unknown otherwise.
kind_of() {
    case $1 in
    fuzz/corpus/* | docs/screenshots/* | data/debian/*) echo none ;;
    *.md | LICENSE | .gitignore | .clang-format) echo none ;;
    *.vcf | *.csv) echo none ;;
    *.cpp | *.h) echo cpp ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake) echo hash ;;
    *.sh | *.desktop | *.desktop.in) echo hash ;;
    *.xml | *.svg) echo xml ;;
    data/man/*.[1-9]) echo roff ;;
    *) if head -c 2 "$1" | grep -q '^#!'; then echo hash; else echo unknown; fi ;;
    esac
}

# The licence of a file that is not under the program's licence.
licence_of() {
    case $1 in
    # AppStream accepts only permissive licences for its metadata.
    *.metainfo.xml) echo FSFAP ;;
    *) echo "$licence" ;;
    esac
}

line_for() { # kind licence
    case $1 in
    cpp) echo "// SPDX-License-Identifier: $2" ;;
    hash) echo "# SPDX-License-Identifier: $2" ;;
    xml) echo "<!-- SPDX-License-Identifier: $2 -->" ;;
    roff) echo ".\\\" SPDX-License-Identifier: $2" ;;
    esac
}

# How many lines come before the licence line: a #! line or an XML declaration.
preamble_of() { # file
    case $(head -n 1 "$1") in
    '#!'* | '<?xml'*) echo 1 ;;
    *) echo 0 ;;
    esac
}

has_line() { # file line
    local skip
    skip=$(preamble_of "$1")
    [ "$(sed -n "$((skip + 1))p" "$1")" = "$2" ]
}

add_line() { # file line
    local skip tmp
    skip=$(preamble_of "$1")
    tmp=$(mktemp)
    { head -n "$skip" "$1"; printf '%s\n' "$2"; tail -n +"$((skip + 1))" "$1"; } >"$tmp"
    cat "$tmp" >"$1" # keeps the file's mode
    rm -f "$tmp"
}

mode=${1:-check}
case $mode in
check | apply) ;;
*)
    echo "usage: $0 [check|apply]" >&2
    exit 2
    ;;
esac

problems=()
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue
    kind=$(kind_of "$file")
    case $kind in
    none) continue ;;
    unknown)
        problems+=("$file: a file of a kind scripts/spdx.sh does not know; add it to its table")
        continue
        ;;
    esac
    line=$(line_for "$kind" "$(licence_of "$file")")
    has_line "$file" "$line" && continue
    if grep -q 'SPDX-License-Identifier' "$file"; then
        problems+=("$file: its SPDX line is not \"$line\" at the top")
    elif [ "$mode" = apply ]; then
        add_line "$file" "$line"
        echo "added: $file"
    else
        problems+=("$file: no \"$line\" at the top")
    fi
done < <(git ls-files -z)

if [ ${#problems[@]} -gt 0 ]; then
    printf '%s\n' "${problems[@]}" >&2
    [ "$mode" = check ] && echo "Run scripts/spdx.sh apply to add the missing lines." >&2
    exit 1
fi
[ "$mode" = apply ] || echo "spdx: every source file starts with its licence line"
