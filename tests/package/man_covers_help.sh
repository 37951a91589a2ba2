#!/bin/bash
# Every option a program's help names is in its man page (roff source), and so is every
# command of lt-cli's help with that command's own options.
# Usage: man_covers_help.sh PAGE PROGRAM [--commands]
set -euo pipefail
page=$1 program=$2
helps=("$("$program" --help)")
if [ "${3:-}" = --commands ]; then
    for command in $(sed -n '/^Commands:/,/^$/p' <<<"${helps[0]}" | awk 'NF > 1 {print $1}'); do
        grep -qF ".SS \"${command//-/\\-}\"" "$page" || { echo "no section for $command"; exit 1; }
        helps+=("$("$program" "$command" --help)")
    done
fi
missing=0
for option in $(printf '%s\n' "${helps[@]}" | grep -o -- '--[a-z0-9][a-z0-9-]*' | sort -u); do
    if ! grep -qF -- "${option//-/\\-}" "$page"; then
        echo "$(basename "$page") does not name $option"
        missing=1
    fi
done
exit $missing
