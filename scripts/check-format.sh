#!/bin/sh
# Checks that every C++ file git tracks is formatted as .clang-format says, with the clang-format
# that scripts/install-deps.sh pins (InsertBraces needs 15 or newer; Debian 12 packages 16).
#   (no key)  names every file that is not, and fails
#   --warn    names them, but does not fail
#   --fix     formats them in place
set -eu
cd "$(dirname "$0")/.."
format=clang-format-16
if ! command -v "$format" >/dev/null 2>&1; then
    echo "Нет $format: его ставит scripts/install-deps.sh." >&2
    exit 1
fi

mode=${1:-}
case "$mode" in
"" | --warn | --fix) ;;
*) echo "Неизвестный ключ: $mode" >&2; exit 2 ;;
esac

if [ "$mode" = --fix ]; then
    git ls-files -z '*.cpp' '*.h' | xargs -0 -r "$format" -i
    exit 0
fi

unformatted=$(git ls-files -z '*.cpp' '*.h' |
    xargs -0 -r -n 1 -P "${JOBS:-$(nproc)}" sh -c '"$0" --dry-run -Werror "$1" >/dev/null 2>&1 || echo "$1"' "$format" |
    sort)
[ -z "$unformatted" ] && exit 0

count=$(echo "$unformatted" | wc -l)
echo "Не по .clang-format ($count; scripts/check-format.sh --fix исправит):" >&2
echo "$unformatted" | sed 's/^/    /' >&2
[ "$mode" = --warn ] && exit 0
exit 1
