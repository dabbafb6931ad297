#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The reliability tests once more, on their own, for the figures they print: the actions and
# failing steps tried, the kills survived, what two copies of the program did at once, and
# the links, stale names, special files, huge books and permissions met.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build}
[ -d "$build/tests/reliability" ] || "$root/scripts/build.sh"
cd "$build/tests/reliability"
export QT_QPA_PLATFORM=offscreen
figures=()
for program in reliability_fault_tests reliability_process_tests reliability_file_tests; do
    log=$(mktemp)
    if ! "./$program" >"$log" 2>&1; then
        cat "$log"
        exit 1
    fi
    mapfile -t -O "${#figures[@]}" figures < <(grep -E '^(fault injection|crash test|two copies|links|stale names|special files|huge books|permissions):' "$log")
    rm -f "$log"
done
echo "== reliability figures"
printf '%s\n' "${figures[@]}"
