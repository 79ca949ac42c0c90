#!/usr/bin/env bash
# Takes the README's pictures of every window on a fresh sample installation
# under a virtual 1280x900 screen and writes them into docs/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${RUVO_BUILD_DIR:-$root/build}"
out="${1:-$root/docs}"
cmake --build "$build" --target ruvo-docshots ruvo-cli ostracom >/dev/null
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
"$build/bin/ruvo-cli" --quiet --home "$home" init --sample
xvfb-run -a -s "-screen 0 1280x900x24" "$build/bin/ruvo-docshots" "$home" "$out"
