#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Profiles the start of each program named on the command line, under the offscreen platform,
# in a fresh folder:
#   instructions: valgrind's callgrind counts them, the same in every run. The program runs
#     until it has painted and idles (IDLE seconds under callgrind, 10 by default), then it is
#     ended; what runs after the first paint is the idle event loop. The counts by shared
#     object and the largest inclusive costs are printed; the whole profile stays in
#     OUT/<n>-<name>.callgrind for callgrind_annotate.
#   CPU time: perf record samples the cpu-clock software event over STARTS starts (20), each
#     ended at its first paint, which the first-paint probe tells (build/libfirstpaint_probe.so);
#     printed as milliseconds per start for each shared object, the kernel's included.
# Usage: bench/startup-profile.sh [-n STARTS] [-o OUT] PROGRAM...
# For instance, after a build:
#   bench/startup-profile.sh build/bare_window build/postwain
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
probe=${BUILD_DIR:-$root/build}/libfirstpaint_probe.so
starts=20
out=$(mktemp -d "${TMPDIR:-/tmp}/startup-profile.XXXXXX")
while getopts "n:o:" option; do
    case $option in
    n) starts=$OPTARG ;;
    o) out=$OPTARG ;;
    *) echo "usage: $0 [-n STARTS] [-o OUT] PROGRAM..." >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "usage: $0 [-n STARTS] [-o OUT] PROGRAM..." >&2; exit 2; }
for tool in valgrind callgrind_annotate perf; do
    command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
[ -f "$probe" ] || { echo "$probe is missing: build the project first" >&2; exit 1; }
mkdir -p "$out/run"
export QT_QPA_PLATFORM=offscreen

# Starts $1 with the probe, waits for its first paint and ends it; $2 times.
starts_to_first_paint() {
    local program=$1 count=$2 i pid fifo="$out/paint.fifo"
    for ((i = 0; i < count; i++)); do
        rm -f "$fifo"
        mkfifo "$fifo"
        (cd "$out/run" && exec env LD_PRELOAD="$probe" "$program" 3>"$fifo" 2>/dev/null) &
        pid=$!
        head -c8 "$fifo" >/dev/null
        kill -KILL "$pid"
        wait "$pid" 2>/dev/null || true
    done
}

index=0
for program in "$@"; do
    program=$(realpath "$program")
    index=$((index + 1))
    # Two builds of one program are told apart by their place on the command line.
    name=$index-$(basename "$program")
    comm=$(basename "$program")
    echo "== $program"

    (cd "$out/run" && exec valgrind --tool=callgrind --callgrind-out-file="$out/$name.callgrind" \
        "$program" 2>"$out/$name.valgrind") &
    pid=$!
    sleep "${IDLE:-10}"
    kill -TERM "$pid"
    wait "$pid" 2>/dev/null || true
    callgrind_annotate --inclusive=yes "$out/$name.callgrind" >"$out/$name.inclusive" 2>/dev/null
    callgrind_annotate "$out/$name.callgrind" >"$out/$name.exclusive" 2>/dev/null
    awk '/PROGRAM TOTALS/ { v = $1; gsub(",", "", v); printf "instructions: %.1f million\n", v / 1e6 }' \
        "$out/$name.exclusive"
    echo "instructions by shared object (millions):"
    awk '/file:function/ { listing = 1; next }
         listing && /\[/ { v = $1; gsub(",", "", v); n = split($0, part, "[");
                          object = part[n]; sub(/\]$/, "", object); sum[object] += v }
         END { for (o in sum) if (sum[o] >= 5e5) printf "  %7.1f  %s\n", sum[o] / 1e6, o }' \
        "$out/$name.exclusive" | sort -rn | head -12
    # A chain of calls that each cost the same shows once, by its outermost function.
    echo "largest inclusive costs (millions):"
    grep -E '^ *[0-9,]+ \( *[0-9.]+%\)  [^ ]+ \[' "$out/$name.inclusive" |
        grep -v -E '\?\?\?:0x|below main|libc-start|_dl_start|_dl_sysdep' |
        awk '{ v = $1; gsub(",", "", v); v += 0; sub(/^[^)]*\)  /, ""); sub(/ \[.*/, "");
               if (last == 0 || v < last * 0.99)
                   printf "  %7.1f  %s\n", v / 1e6, substr($0, 1, 100);
               last = v }' | head -25

    perf record -q -o "$out/$name.perf" -e cpu-clock -F 10000 -- \
        bash -c "$(declare -f starts_to_first_paint); out='$out' probe='$probe' \
                 starts_to_first_paint '$program' $starts" >/dev/null 2>&1
    echo "CPU time per start to the first paint, by shared object (ms, perf, $starts starts):"
    perf report -q -i "$out/$name.perf" --sort comm,dso -n 2>/dev/null |
        awk -v starts="$starts" -v comm="${comm:0:15}" '
            $3 == comm { ms = $2 / 10 / starts; total += ms;
                         if (ms >= 0.1) printf "  %7.2f  %s\n", ms, $4 }
            END { printf "  %7.2f  in all\n", total }' | sort -rn
done
echo "profiles in $out"
