#!/bin/sh
# Installs every Debian package that building, running and testing Ларвента needs, and only those
# that are missing, and makes the users' locale, ru_RU.UTF-8, where it is missing (the suite runs in
# it). Runs apt-get and locale-gen as root, through sudo when needed.
#   --package   also what building and checking the Debian package needs (scripts/package.sh)
#   --root      also what trying the package in a fresh Debian root needs (scripts/test-package.sh)
set -eu

packages="
cmake ninja-build g++ pkg-config
qt6-base-dev qt6-base-private-dev qt6-charts-dev qt6-webengine-dev libqt6webenginecore6-bin qt6-qpa-plugins libgl-dev libxcb1-dev qt6-translations-l10n
libsqlite3-dev libsodium-dev libgmime-3.0-dev mdbtools-dev libxlsxwriter-dev libminizip-dev
librsvg2-bin desktop-file-utils groff-base
libgtest-dev libbenchmark-dev libqt6sql6-sqlite
python3-openpyxl libreoffice-calc-nogui poppler-utils python3-scipy python3-numpy libpq-dev postgresql openssl
clang libclang-rt-14-dev clang-format-16
fonts-dejavu-core fonts-liberation2
xvfb xauth openbox x11-utils
locales
"
for group in "$@"; do
    case "$group" in
    --package) packages="$packages dpkg-dev file lintian" ;;
    --root) packages="$packages debootstrap xvfb xdotool procps" ;;
    *) echo "Неизвестный ключ: $group" >&2; exit 2 ;;
    esac
done

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
if locale -a 2>/dev/null | grep -qix 'ru_RU.utf-\{0,1\}8'; then
    locale=""
else
    locale="ru_RU.UTF-8"
fi
[ -z "$missing" ] && [ -z "$locale" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    run=""
elif command -v sudo >/dev/null 2>&1; then
    run="sudo"
else
    echo "Нужны права root, чтобы установить:$missing $locale" >&2
    exit 1
fi
if [ -n "$missing" ]; then
    echo "Устанавливаю:$missing"
    export DEBIAN_FRONTEND=noninteractive
    $run apt-get update -qq
    # shellcheck disable=SC2086
    $run apt-get install -y -qq --no-install-recommends $missing
fi
if [ -n "$locale" ]; then
    echo "Создаю локаль $locale"
    $run sh -c "sed -i 's/^# *ru_RU.UTF-8 UTF-8/ru_RU.UTF-8 UTF-8/' /etc/locale.gen
        grep -qx 'ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' >> /etc/locale.gen
        locale-gen"
fi
