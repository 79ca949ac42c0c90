#!/usr/bin/env bash
# The layer check on a copy of the sources, each time with one include added:
# the includes that break a stack must fail it, in every spelling, and the
# ones that keep to it must not.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$root/src" "$work/src"
check() { bash "$root/scripts/check-layers.sh" "$work/src"; }

failures=0
fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}

check >/dev/null || fail "the copy as it is does not pass"

# file under src | include line added to it
breaking=(
    'engine/masterdata/ConsoleQuery.cpp|#include "designers/LogoDocument.h"'
    'engine/masterdata/ConsoleQuery.cpp|#include <printer/TransferJob.h>'
    'engine/masterdata/ConsoleQuery.cpp|#include "../designers/LogoDocument.h"'
    'engine/masterdata/ConsoleQuery.cpp|  #  include "printer/TransferJob.h"'
    'engine/base/TextOps.cpp|#include "gui/frame/ViewHost.h"'
    'engine/services/TransferService.cpp|#include "../../gui/widgets/Icons.h"'
    'engine/store/DbError.h|#include "../../cli/TransferRun.h"'
    'gui/printer/TransferView.cpp|#include "gui/frame/MainWindow.h"'
    'gui/reports/GridReportView.cpp|#include "../frame/MainWindow.h"'
    'gui/masterdata/ConsoleView.cpp|#include <gui/designers/LogoView.h>'
    'gui/widgets/GridView.cpp|#include "gui/masterdata/ConsoleView.h"'
    'gui/maintenance/ImportView.cpp|static void pump() { QCoreApplication::processEvents(); }'
)
keeping=(
    'engine/services/TransferService.cpp|#include "../printer/TransferJob.h"'
    'engine/designers/LogoDocument.cpp|#include <masterdata/ConsoleQuery.h>'
    'gui/designers/LogoView.cpp|#include "../printer/LbsFrame.h"'
    'gui/designers/LogoView.cpp|#include "../../engine/printer/Record.h"'
    'gui/designers/LogoView.cpp|#include <QtCore/QString>'
    'gui/maintenance/ImportView.cpp|#include "../frame/ViewHost.h"'
    'gui/frame/EditorStart.cpp|#include "gui/frame/MainWindow.h"'
)

try() {
    local expected="$1" file="${2%%|*}" line="${2#*|}" output
    cp "$work/src/$file" "$work/saved"
    printf '%s\n' "$line" >>"$work/src/$file"
    if output="$(check)"; then
        [ "$expected" = pass ] || fail "$file with $line passes"
    else
        [ "$expected" = fail ] || fail "$file with $line fails: $output"
        [[ "$output" == *"src/$file "* ]] || fail "$file with $line: the message does not name the file: $output"
    fi
    mv "$work/saved" "$work/src/$file"
}

for case in "${breaking[@]}"; do try fail "$case"; done
for case in "${keeping[@]}"; do try pass "$case"; done

mkdir "$work/src/gui/extra"
echo '#include "x.h"' >"$work/src/gui/extra/Extra.cpp"
check >/dev/null && fail "a GUI folder outside the stack passes"

exit $((failures > 0))
