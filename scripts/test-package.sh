#!/bin/sh
# Tries the Debian package the way a new machine meets it: a fresh Debian 12 root made with debootstrap,
# the package installed there with apt, the desktop entry validated, the launcher and the program
# started, an old Access course imported and a demo course made, then the package removed; not one of
# its files may be left. Downloads a base system, so it is too slow for CI.
#
#   scripts/test-package.sh [larventa_<version>_amd64.deb]
#
# Without a package it builds one with scripts/package.sh. MIRROR names the Debian mirror
# (default http://deb.debian.org/debian). The lecture page is shown on the X display TEST_DISPLAY, or
# on an Xvfb of its own when none is given. Needs root.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" -ne 0 ]; then
    echo "Нужны права root (debootstrap, chroot)." >&2
    exit 1
fi
"$root/scripts/install-deps.sh" --root
package=${1:-}
if [ -z "$package" ]; then
    "$root/scripts/package.sh"
    package=$(ls "$root"/build-package/larventa_*.deb)
fi
package=$(cd "$(dirname "$package")" && pwd)/$(basename "$package")
mirror=${MIRROR:-http://deb.debian.org/debian}

target=$(mktemp -d /var/tmp/larventa-root.XXXXXX)
chmod 755 "$target"
cleanup() {
    [ -z "${program:-}" ] || kill "$program" 2>/dev/null || true
    [ -z "${xvfb:-}" ] || kill "$xvfb" 2>/dev/null || true
    for mount in dev/pts dev proc sys; do
        umount "$target/$mount" 2>/dev/null || true
    done
    rm -rf --one-file-system "$target"
}
trap cleanup EXIT INT TERM

step() { printf '\n== %s\n' "$*"; }
fail() {
    echo "НЕ ПРОЙДЕНО: $*" >&2
    exit 1
}

step "Чистый Debian 12 в $target ($mirror)"
debootstrap --variant=minbase bookworm "$target" "$mirror" >"$target.debootstrap.log" 2>&1 ||
    { tail -n 20 "$target.debootstrap.log"; fail "debootstrap"; }
rm -f "$target.debootstrap.log"
mount -t proc proc "$target/proc"
mount -t sysfs sys "$target/sys"
mount --bind /dev "$target/dev"
mount --bind /dev/pts "$target/dev/pts"
cp "$package" "$target/tmp/"
mkdir -p "$target/tmp/old-course"
cp "$root/tests/fixtures/jet/base.mdb" "$target/tmp/old-course/"

in_root() { chroot "$target" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/tmp/home LANG=C.UTF-8 "$@"; }
# Everything on the root's disk that a package could have left, as path and kind.
files() {
    in_root find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /tmp -o -path /run \
        -o -path /var/cache -o -path /var/lib/apt -o -path /var/lib/dpkg -o -path /var/log \) -prune \
        -o -printf '%y %p\n' | sort
}

step "apt install ./$(basename "$package")"
in_root apt-get update -qq
in_root mkdir -p /tmp/home
before=$(files)
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "/tmp/$(basename "$package")" >/dev/null ||
    fail "apt install"
owned=$(in_root dpkg-query -L larventa)
in_root dpkg-query -W -f='${Package} ${Version}: ${Status}\n' larventa

step "Библиотеки находятся"
for binary in $(echo "$owned" | grep '/lib/.*larventa/'); do
    [ -f "$target$binary" ] || continue
    missing=$(in_root ldd "$binary" | grep 'not found' || true)
    [ -z "$missing" ] || fail "$binary: $missing"
    echo "$binary"
done

step "Ярлык проходит desktop-file-validate"
# The validator is not part of the package: it runs from outside on the installed file.
desktop-file-validate "$target/usr/share/applications/larventa.desktop" || fail "desktop-file-validate"
echo "$target/usr/share/applications/larventa.desktop"

step "Запускатель запускается и ждёт выбора курса"
set +e
in_root env QT_QPA_PLATFORM=offscreen timeout 5 larventa-open
status=$?
set -e
[ "$status" -eq 124 ] || fail "larventa-open завершился с кодом $status, не дождавшись выбора"
echo "larventa-open работает (остановлен через 5 с)"

step "Перенос старого курса и демонстрационный курс"
in_root larventa-setup import /tmp/old-course /tmp/new-course || fail "larventa-setup import"
printf 'Пароль-учителя\n' | chroot "$target" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/tmp/home LANG=C.UTF-8 \
    larventa-setup create /tmp/demo-course --admin учитель --demo || fail "larventa-setup create"

step "Программа запускается в обоих каталогах"
for course in /tmp/new-course /tmp/demo-course; do
    set +e
    chroot "$target" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/tmp/home LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
        QTWEBENGINE_DISABLE_SANDBOX=1 sh -c "cd '$course' && exec timeout 8 larventa"
    status=$?
    set -e
    [ "$status" -eq 124 ] || fail "larventa в $course завершилась с кодом $status"
    echo "larventa работает в $course (остановлена через 8 с)"
done

step "Лекция открывается: библиотека движка грузится из каталога программы"
display=${TEST_DISPLAY:-}
if [ -z "$display" ]; then
    exec 3>"$target.display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    sleep 2
    display=:$(cat "$target.display")
    rm -f "$target.display"
fi
# The root shares the host's abstract X sockets, so the program there draws on this display.
chroot "$target" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/tmp/home LANG=C.UTF-8 DISPLAY="$display" \
    QTWEBENGINE_DISABLE_SANDBOX=1 sh -c "cd /tmp/demo-course && exec larventa" >/dev/null 2>&1 &
program=$!
window=""
for _ in $(seq 1 40); do
    window=$(DISPLAY="$display" xdotool search --pid "$program" --name 'Главное окно' 2>/dev/null | head -n 1 || true)
    [ -z "$window" ] || break
    sleep 0.5
done
[ -n "$window" ] || fail "главное окно не появилось"
# "Главная" opens the first lecture; its place is fixed by the window's layout.
DISPLAY="$display" xdotool mousemove --window "$window" 64 517 click 1
engine=""
for _ in $(seq 1 40); do
    engine=$(pgrep -P "$program" QtWebEngine | head -n 1 || true)
    [ -z "$engine" ] || break
    sleep 0.5
done
[ -n "$engine" ] || fail "движок браузера не запустился после «Главная»"
echo "страница лекции загружается (процесс движка $engine)"
kill "$program"
wait "$program" 2>/dev/null || true
program=""

step "apt remove larventa"
in_root env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq larventa >/dev/null || fail "apt remove"
left=""
for path in $owned; do
    if [ -e "$target$path" ] && [ ! -d "$target$path" ]; then
        left="$left $path"
    fi
done
for directory in /usr/share/larventa /usr/share/doc/larventa /usr/lib/x86_64-linux-gnu/larventa; do
    [ ! -e "$target$directory" ] || left="$left $directory"
done
[ -z "$left" ] || fail "после удаления остались:$left"
after=$(files)
installed_deps=$(printf '%s\n' "$before" "$after" | sort | uniq -u | grep -i larventa || true)
[ -z "$installed_deps" ] || fail "после удаления остались: $installed_deps"
in_root dpkg-query -W -f='${Package}: ${Status}\n' larventa 2>/dev/null || true
echo "Файлов пакета не осталось."

step "Пакет прошёл проверку в чистом Debian 12"
