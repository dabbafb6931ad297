#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program as an ordinary user, so that file modes bind it: root ignores them.
# As root, the program is copied where that user can reach it and run as "nobody".
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi
program=$1
shift
dir=$(mktemp -d /tmp/postwain-user-XXXXXX)
trap 'rm -rf "$dir"' EXIT
cp "$program" "$dir/"
chmod 755 "$dir/$(basename "$program")"
chown nobody:nogroup "$dir"
cd "$dir"
HOME=$dir TMPDIR=$dir setpriv --reuid=nobody --regid=nogroup --clear-groups \
    "$dir/$(basename "$program")" "$@"
