#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the start-up of the wizard against a bare Qt window (build/startup_bench), as the
# README's figures were taken. Builds first. As root it starts a private CUPS scheduler with a
# queue for the run (scripts/test-printer.sh), so that the "wizard" row has a scheduler that
# answers; as an ordinary user that row has the system's scheduler, whatever state it is in.
# Every argument goes to startup_bench (see build/startup_bench --help), for instance
#   scripts/startup-bench.sh --rounds 41 --also "main=/path/to/an/older/build/postwain"
# Take figures when the machine is quiet (uptime): other work disturbs the timings.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" test
"$root/scripts/build.sh"
build=${BUILD_DIR:-$root/build}

# shellcheck source=scripts/test-printer.sh
source "$root/scripts/test-printer.sh"
trap stop_test_printer EXIT
start_test_printer

uptime
"$build/startup_bench" "$@"
