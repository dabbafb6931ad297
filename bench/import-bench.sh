#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the import benchmark: builds, shows the machine's load and runs build/import_bench with
# the arguments given (--rounds N, --contacts N).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}

"$root/scripts/build.sh"
cmake --build "$build" --target import_bench >/dev/null
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
"$build/import_bench" "$@"
