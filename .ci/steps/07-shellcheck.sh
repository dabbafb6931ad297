#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The shell scripts that git tracks pass shellcheck.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/scripts/deps.sh" test # installs the checker among the rest
exec "$root/scripts/shellcheck.sh"
