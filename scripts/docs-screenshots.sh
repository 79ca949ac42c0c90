#!/usr/bin/env bash
# Takes the README's pictures of every window on a fresh sample installation
# under a virtual 1280x900 screen and writes them into docs/ (or FOLDER).
# The installation sits in the usual place of a shop user's home, so the
# status line shows that path rather than a temporary folder's.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${RUVO_BUILD_DIR:-$root/build}"
out="$(realpath -m "${1:-$root/docs}")"
cmake --build "$build" --target ruvo-docshots ruvo-cli ostracom >/dev/null
user_home=/home/laden
if [ -e "$user_home" ] || ! mkdir -p "$user_home" 2>/dev/null; then
    user_home="$(mktemp -d)"
fi
trap 'rm -rf "$user_home"' EXIT
home="$user_home/.local/share/ruvo"
"$build/bin/ruvo-cli" --quiet --home "$home" init --sample
HOME="$user_home" xvfb-run -a -s "-screen 0 1280x900x24" "$build/bin/ruvo-docshots" "$home" "$out"
