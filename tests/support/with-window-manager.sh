#!/bin/sh
# Runs a command on a fresh X server with a window manager (Xvfb and openbox), so that windows get
# real frames and title bars, as on a desktop. Usage: with-window-manager.sh command [argument...]
set -eu
for tool in Xvfb openbox; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is not installed: nothing to run under a window manager." >&2
        exit 77
    fi
done
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
server=$!
read -r display <"$fifo"
rm -f "$fifo"
export DISPLAY=":$display"
openbox >/dev/null 2>&1 &
manager=$!
trap 'kill $manager $server 2>/dev/null || true' EXIT INT TERM
# The window manager is ready once it has claimed the screen.
for _ in $(seq 50); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        break
    fi
    sleep 0.1
done
QT_QPA_PLATFORM=xcb "$@"
