#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the wizard and starts it in the current directory,
# where it keeps Postwain.Cfg, Address.Fil and Return.Fil. Only what building and running
# the wizard needs is installed; without the test libraries, the build leaves the tests
# and benchmarks out.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/deps.sh" run
"$root/scripts/build.sh"
exec "${BUILD_DIR:-$root/build}/postwain"
