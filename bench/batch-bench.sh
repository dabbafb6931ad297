#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the batch program's benchmark: installs Debian's glabels (the peer) when missing,
# builds, shows the machine's load and runs build/batch_bench with the arguments given
# (--rounds N, --recipients N, --no-memory).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}

if ! dpkg-query -W -f='${Status}' glabels 2>/dev/null | grep -q 'install ok installed'; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends glabels
fi

"$root/scripts/build.sh"
cmake --build "$build" --target batch_bench >/dev/null
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
"$build/batch_bench" "$@"
