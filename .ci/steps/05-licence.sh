#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file that git tracks starts with its SPDX licence line.
set -euo pipefail
exec "$(dirname "$0")/../../scripts/spdx.sh" check
