#!/bin/sh
# Fails unless every manual page given names each command and option the tool's --help lists.
#   man-page-covers-tool.sh <tool> <page>...
set -eu
tool=$1
shift
help=$(LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen "$tool" --help)
# Commands stand at the start of a line of the tool's own text, "  create <каталог> ..."; --help-all
# is Qt's, for Qt's own options.
commands=$(echo "$help" | sed -n 's/^  \([a-z][a-z]*\) <.*/\1/p')
options=$(echo "$help" | grep -o -- '--[a-z][a-z-]*' | grep -vx -- '--help-all' | sort -u | sed 's/^--//')
name=$(basename "$tool")
missing=0
for page in "$@"; do
    for command in $commands; do
        if ! grep -q "^\.B $name $command\$" "$page"; then
            echo "$page: no synopsis for \"$name $command\"" >&2
            missing=1
        fi
        if ! grep -q "^\.B $command\$" "$page"; then
            echo "$page: \"$command\" is not described" >&2
            missing=1
        fi
    done
    for option in $options; do
        # A hyphen inside the option's name may be written as the minus sign, "\-".
        escaped=$(printf '%s' "$option" | sed 's/-/\\-/g')
        if ! grep -qF -- "\\-\\-$option" "$page" && ! grep -qF -- "\\-\\-$escaped" "$page"; then
            echo "$page: no option --$option" >&2
            missing=1
        fi
    done
done
exit $missing
