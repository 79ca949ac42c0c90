#!/usr/bin/env bash
# Checks that the engine's folders form a stack: a folder includes only from
# itself and the folders below it, and the engine includes nothing of the GUI.
set -euo pipefail
engine="$(cd "$(dirname "${BASH_SOURCE[0]}")/../src/engine" && pwd)"

# Each folder with the folders it may include from.
declare -A allowed=(
    [base]="base"
    [store]="base store"
    [masterdata]="base store masterdata"
    [printer]="base store masterdata printer"
    [designers]="base store masterdata printer designers"
    [reports]="base store masterdata printer reports"
    [maintenance]="base store masterdata printer maintenance"
    [frame]="base store masterdata printer designers reports maintenance frame"
    [services]="base store masterdata printer designers reports maintenance frame services"
)

status=0
for dir in "$engine"/*/; do
    folder="$(basename "$dir")"
    if [ -z "${allowed[$folder]+x}" ]; then
        echo "src/engine/$folder has no place in the stack (scripts/check-layers.sh)"
        status=1
        continue
    fi
    while IFS= read -r line; do
        file="${line%%:*}"
        target="$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"${line#*:}")"
        if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
            echo "${file#"$engine"/} includes from $target/, which is not below $folder/"
            status=1
        fi
    done < <(grep -rHE '^#include "[A-Za-z]+/' "$dir" || true)
done
exit $status
