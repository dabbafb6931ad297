#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything with warnings as errors and runs every test. As
# root it also starts a private CUPS scheduler with a PDF-writing queue for the test that
# prints through CUPS, and stops it at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/deps.sh" test
"$root/scripts/build.sh" -DPOSTWAIN_TESTS=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cd "${BUILD_DIR:-$root/build}"

# shellcheck source=scripts/test-printer.sh
source "$root/scripts/test-printer.sh"
trap stop_test_printer EXIT
start_test_printer

ctest --output-on-failure -j "$(nproc)"
