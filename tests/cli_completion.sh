#!/bin/bash
# The completion file offers exactly the commands lt-cli's help lists.
# Run as: cli_completion.sh <lt-cli> <completion file>
set -eu
cli=$1
. "$2"
help=$("$cli" --help | sed -n '/^Commands:/,/^$/p' | awk 'NF > 1 {print $1}' | sort | tr '\n' ' ')
COMP_WORDS=(lt-cli "")
COMP_CWORD=1
_lt_cli
offered=$(printf '%s\n' "${COMPREPLY[@]}" | grep -v '^--' | sort | tr '\n' ' ')
if [[ "$help" != "$offered" ]]; then
    echo "help lists:      $help"
    echo "completion has:  $offered"
    exit 1
fi
COMP_WORDS=(lt-cli get --from "")
COMP_CWORD=3
_lt_cli
[[ "${COMPREPLY[*]}" == "ram eeprom" ]] || { echo "--from offers: ${COMPREPLY[*]}"; exit 1; }
COMP_WORDS=(lt-cli diff --against eep)
COMP_CWORD=3
_lt_cli
[[ "${COMPREPLY[*]}" == "eeprom" ]] || { echo "--against offers: ${COMPREPLY[*]}"; exit 1; }
echo "completion matches the help"
