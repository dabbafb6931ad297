#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every C++ file that git tracks is laid out as .clang-format says.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/scripts/deps.sh" test # clang-format among them
exec "$root/scripts/format.sh" check
