#!/usr/bin/env bash
# Checks that the engine's folders form a stack: a folder includes only from
# itself and the folders below it, and the engine includes nothing of the GUI.
# The GUI's folders form a stack of their own above the whole engine, and a
# view reaches the main window only through ViewHost.h, and no window calls
# processEvents.
# Every way of naming a header counts: "printer/X.h", <printer/X.h> and
# "../printer/X.h" alike. With a folder as argument, that folder is checked
# as if it were src (the script's own test uses a copy).
set -euo pipefail
src="$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/../src}" && pwd)"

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
engineFolders="${!allowed[*]}"

# The GUI's folders; each may also include from every engine folder.
declare -A guiAllowed=(
    [widgets]="widgets"
    [masterdata]="widgets masterdata"
    [printer]="widgets masterdata printer"
    [designers]="widgets masterdata printer designers"
    [reports]="widgets masterdata printer reports"
    [maintenance]="widgets masterdata printer maintenance"
    [frame]="widgets masterdata printer designers reports maintenance frame"
)
# What a GUI folder below frame may include of frame: the main window's interfaces for views.
frameForViews="ViewHost.h EndGuard.h"

status=0
complain() {
    echo "$1"
    status=1
}

# Resolves "." and ".." of a path relative to src; sets REPLY.
normalize() {
    local IFS=/ part
    local -a out=()
    for part in $1; do
        case "$part" in
        '' | .) ;;
        ..) [ ${#out[@]} -eq 0 ] || unset 'out[${#out[@]}-1]' ;;
        *) out+=("$part") ;;
        esac
    done
    REPLY="${out[*]}"
}

# The layer an include names, as "engine/<folder>", "gui/<folder>" or
# "other/<name>", or "" for a header of the system or of Qt; sets REPLY.
layerOf() {
    local including="$1" spelling="$2" name="$3" path first
    if [[ "$name" != */* || "$name" == ../* || "$name" == ./* ]]; then
        # Relative to the including file; a bare name is found beside it.
        normalize "${including%/*}/$name"
        path="$REPLY"
    elif [[ "$name" == engine/* || "$name" == gui/* ]]; then
        path="$name"
    else
        first="${name%%/*}"
        if [[ " $engineFolders " == *" $first "* ]]; then
            path="engine/$name"
        elif [ "$spelling" = '"' ]; then
            path="other/$name"
        else
            REPLY="" # <QtCore/QString>, <sys/socket.h>
            return
        fi
    fi
    if [[ "$path" == engine/*/* || "$path" == gui/*/* ]]; then
        first="${path#*/}"
        REPLY="${path%%/*}/${first%%/*}"
    else
        REPLY="other/${path%%/*}"
    fi
}

includePattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]+[>"]'

checkTree() {
    local tree="$1" dir folder file spelling name target
    for dir in "$src/$tree"/*/; do
        [ -d "$dir" ] || continue
        folder="$(basename "$dir")"
        if [ "$tree" = engine ] && [ -z "${allowed[$folder]+x}" ]; then
            complain "src/engine/$folder has no place in the stack (scripts/check-layers.sh)"
            continue
        fi
        if [ "$tree" = gui ] && [ -z "${guiAllowed[$folder]+x}" ]; then
            complain "src/gui/$folder has no place in the stack (scripts/check-layers.sh)"
            continue
        fi
        # One line per include: the file (relative to src), the quote or bracket, the name.
        while IFS=$'\t' read -r file spelling name; do
            layerOf "$file" "$spelling" "$name"
            target="$REPLY"
            [ -n "$target" ] || continue
            if [ "$tree" = engine ]; then
                if [[ "$target" != engine/* || " ${allowed[$folder]} " != *" ${target#engine/} "* ]]; then
                    complain "src/$file includes $name, which is not below $folder/ of the engine"
                fi
            else
                case "$target" in
                engine/*) ;;
                gui/frame)
                    if [ "$folder" != frame ] && [[ " $frameForViews " != *" ${name##*/} "* ]]; then
                        complain "src/$file includes $name: a view reaches the main window through $frameForViews only"
                    fi
                    ;;
                gui/*)
                    if [[ " ${guiAllowed[$folder]} " != *" ${target#gui/} "* ]]; then
                        complain "src/$file includes $name, which is not below gui/$folder/"
                    fi
                    ;;
                *) complain "src/$file includes $name, which is neither engine nor GUI" ;;
                esac
            fi
        done < <(grep -rHE "$includePattern" "$dir" |
            sed -E "s|^$src/||; s/^([^:]*):[[:space:]]*#[[:space:]]*include[[:space:]]*([<\"])([^>\"]+)[>\"].*/\1\t\2\t\3/" || true)
    done
}

checkTree engine
checkTree gui

# A window never pumps its own event loop in the middle of long work: that
# work runs on a thread of its own or in slices of the event loop.
while IFS= read -r hit; do
    complain "src/${hit#$src/} calls processEvents: long work in a window runs off the GUI thread"
done < <(grep -rl "processEvents" "$src/gui" 2>/dev/null || true)
exit $status
