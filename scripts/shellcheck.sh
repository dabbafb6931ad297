#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs shellcheck on every shell script that git tracks: the files ending in .sh and every file
# whose #! line names a shell (.ci/run, the launcher's template). Run from the repository's
# root, so that the scripts' "shellcheck source=" lines name the files they source from there.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v shellcheck >/dev/null; then
    echo "shellcheck: not installed; scripts/deps.sh test installs it" >&2
    exit 1
fi

scripts=()
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue
    case $file in
    *.sh) scripts+=("$file") ;;
    *) head -n 1 "$file" | grep -Eq '^#!.*(/|env )(ba|da)?sh\b' && scripts+=("$file") ;;
    esac
done < <(git ls-files -z)

shellcheck --external-sources "${scripts[@]}"
echo "shellcheck: ${#scripts[@]} scripts, nothing found"
