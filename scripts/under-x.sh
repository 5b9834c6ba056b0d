#!/bin/sh
# Runs a command under X, as the program runs for a user: QT_QPA_PLATFORM=xcb and DISPLAY set.
# LARVENTA_X_DISPLAY names an X server of the caller's to use as it is; without it the command gets an
# Xvfb of its own on a free display, with the openbox window manager when --window-manager is given,
# and both end with the command.
#   scripts/under-x.sh [--window-manager] command [argument...]
set -eu
manager=""
if [ "${1:-}" = "--window-manager" ]; then
    manager=openbox
    shift
fi
export QT_QPA_PLATFORM=xcb
if [ -n "${LARVENTA_X_DISPLAY:-}" ]; then
    export DISPLAY="$LARVENTA_X_DISPLAY"
    exec "$@"
fi

work=$(mktemp -d)
server=""
window_manager=""
cleanup() {
    [ -n "$window_manager" ] && kill "$window_manager" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "Xvfb не запустился:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(cat "$work/display")"
if [ -n "$manager" ]; then
    "$manager" >"$work/$manager.log" 2>&1 &
    window_manager=$!
    # Windows mapped before the manager runs would be left unmanaged.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
fi
status=0
"$@" || status=$?
exit "$status"
