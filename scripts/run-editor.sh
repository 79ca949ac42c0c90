#!/usr/bin/env bash
# Builds RUVO, creates a ready installation with a sample shop on first use and
# starts the editor. The installation lives in $RUVO_HOME, else ~/.local/share/ruvo.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${RUVO_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh"
home="${RUVO_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/ruvo}"
if [ ! -d "$home/WS" ]; then
    "$build/bin/ruvo-cli" --home "$home" init --sample
fi
exec "$build/bin/ruvo" --home "$home" "$@"
