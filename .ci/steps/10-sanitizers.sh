#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every test again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build-sanitizers
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
BUILD_DIR=$build BUILD_TYPE=Debug "$root/scripts/build.sh" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cd "$build"
# shellcheck source=scripts/test-printer.sh
source "$root/scripts/test-printer.sh"
trap stop_test_printer EXIT
start_test_printer
# Leaks are not checked: the font and windowing libraries that Qt loads keep allocations of
# their own for the life of the process.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --output-on-failure -j "$(nproc)"
