#!/usr/bin/env bash
# Runs a test program on a virtual X server of its own through the toolkit's X11 platform, for what
# only a real window system does (the primary selection a middle-click pastes).
#     on_x_server.sh <program> [arguments...]
# Exit status: the program's, or 77 (the test is skipped) when no X server can be started.
set -uo pipefail
skipped=77

xvfb="$(command -v Xvfb)" || { echo "on_x_server.sh: Xvfb is not installed" >&2; exit "$skipped"; }
work="$(mktemp -d)"
server=""
cleanup() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null
        wait "$server" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# The server writes the display number it took; a free one is chosen by the server itself, so
# tests run side by side never race for one.
"$xvfb" -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
server=$!
for _ in $(seq 200); do
    if [ -s "$work/display" ] || ! kill -0 "$server" 2>/dev/null; then
        break
    fi
    sleep 0.1
done
display="$(head -n 1 "$work/display" 2>/dev/null)"
if [ -z "$display" ]; then
    echo "on_x_server.sh: no X server could be started" >&2
    tail -n 5 "$work/xvfb.log" >&2
    exit "$skipped"
fi

DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@"
