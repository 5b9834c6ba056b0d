#!/bin/sh
# Builds Ларвента and starts it in a working directory: the one given, or demo/ beside the sources,
# which is made with the demo course on the first run. A directory whose tables are on a server
# (base.conn instead of base.mdb) is opened as it is. The administrator's password of a new demo
# directory is generated and printed once.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"

workdir=${1:-"$root/demo"}
if [ ! -f "$workdir/base.mdb" ] && [ ! -f "$workdir/base.conn" ]; then
    password=$(head -c 12 /dev/urandom | base64 | tr -d '/+=' | cut -c1-12)
    printf '%s\n' "$password" | "$root/build/bin/larventa-setup" create "$workdir" --admin admin --demo
    echo "Вход для преподавателя: пользователь admin, пароль $password (больше он не показывается)."
fi

# The browser engine refuses to start its sandbox as root; a normal user keeps it.
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Нет графического дисплея (DISPLAY): программа откроется на платформе offscreen и не будет видна." >&2
    export QT_QPA_PLATFORM=offscreen
fi
cd "$workdir"
exec "$root/build/bin/larventa"
