# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Drives the wizard's real windows on a private X server (Xvfb), as a user would: find a page
# by its caption, click at a point of it, type, take a picture. Sourced by the scripts that
# need it; they run under `set -euo pipefail`.
#
# The offscreen platform that the widget tests use cannot be driven from outside the
# process, and the program takes no arguments and reads no environment, so a real X server
# is the one way to push its buttons from a script.

xdrive_dir=""
xdrive_xvfb_pid=""

# Starts Xvfb on a free display and points DISPLAY at it. The caller runs xdrive_stop when
# it ends (from its EXIT trap).
xdrive_start() {
    xdrive_dir=$(mktemp -d)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$xdrive_dir/display" \
        >"$xdrive_dir/xvfb.log" 2>&1 &
    xdrive_xvfb_pid=$!
    local i
    for ((i = 0; i < 100; i++)); do
        [ -s "$xdrive_dir/display" ] && break
        kill -0 "$xdrive_xvfb_pid" 2>/dev/null || { cat "$xdrive_dir/xvfb.log" >&2; return 1; }
        sleep 0.1
    done
    [ -s "$xdrive_dir/display" ] || { echo "Xvfb did not start" >&2; return 1; }
    DISPLAY=":$(head -n1 "$xdrive_dir/display")"
    export DISPLAY
    # The program must come up on this server, whatever the caller's shell had set.
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY XAUTHORITY
}

xdrive_stop() {
    if [ -n "$xdrive_xvfb_pid" ]; then
        kill "$xdrive_xvfb_pid" 2>/dev/null || true
        wait "$xdrive_xvfb_pid" 2>/dev/null || true
        xdrive_xvfb_pid=""
    fi
    [ -z "$xdrive_dir" ] || rm -rf "$xdrive_dir"
}

# The regular expression that matches the caption $1 and nothing else.
xdrive_caption_pattern() {
    printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\.*^$+?(){}|]/\\&/g')"
}

# Prints the id of the visible top-level window captioned exactly $1, waiting up to $2
# seconds (10 by default) for it.
xdrive_window() {
    local caption=$1 seconds=${2:-10} id
    if ! id=$(timeout "$seconds" xdotool search --sync --onlyvisible \
        --name "$(xdrive_caption_pattern "$caption")" 2>/dev/null | head -n1) ||
        [ -z "$id" ]; then
        echo "no window \"$caption\" within ${seconds}s" >&2
        return 1
    fi
    # Let the page paint before anyone looks at it.
    sleep 0.5
    printf '%s\n' "$id"
}

# Waits up to $2 seconds (10 by default) until no visible window is captioned $1.
xdrive_window_gone() {
    local caption=$1 seconds=${2:-10} i
    for ((i = 0; i < seconds * 10; i++)); do
        xdotool search --onlyvisible --name "$(xdrive_caption_pattern "$caption")" \
            >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    echo "window \"$caption\" still open after ${seconds}s" >&2
    return 1
}

# Clicks the left button at ($2, $3) in window $1's client area, then moves the pointer away
# so that no button shows its hover look.
xdrive_click() {
    xdotool mousemove --sync --window "$1" "$2" "$3" click 1
    sleep 0.2
    xdotool mousemove --sync 0 0
    sleep 0.2
}

# Clicks button $4 (0, 1, 2 from the left) of the button panel at ($2, $3) of window $1:
# buttons of 75 x 25 at top 8 and left 8, 96, 184.
xdrive_panel_button() {
    xdrive_click "$1" $(($2 + 8 + 88 * $4 + 37)) $(($3 + 8 + 12))
}

# Types $2 into window $1, which must have the keyboard focus on the right control.
xdrive_type() {
    timeout 5 xdotool windowfocus --sync "$1"
    xdotool type --delay 25 "$2"
    sleep 0.2
}

# Presses key $2 (an X key name: Escape, Return, Tab) in window $1.
xdrive_key() {
    timeout 5 xdotool windowfocus --sync "$1"
    xdotool key "$2"
    sleep 0.2
}

# Saves a PNG picture of window $1 as $2.
xdrive_picture() {
    # Stripped of the time stamps and colour profile chunks, so a picture of the same page
    # is the same file.
    import -window "$1" -strip -define png:compression-level=9 \
        -define png:exclude-chunks=date,time "png:$2"
}

# Waits up to $2 seconds for process $1 to end and prints its exit code.
xdrive_exit_code() {
    local pid=$1 seconds=${2:-10} i code=0
    for ((i = 0; i < seconds * 10; i++)); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid" || code=$?
            printf '%s\n' "$code"
            return 0
        fi
        sleep 0.1
    done
    echo "process $pid still running after ${seconds}s" >&2
    return 1
}
