#!/usr/bin/env bash
# Starts the editor on a sample installation under Xvfb and saves a picture of
# the screen: scripts/screenshot.sh OUT.png [SECONDS] [editor arguments...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${RUVO_BUILD_DIR:-$root/build}"
out="$(realpath -m "${1:?usage: scripts/screenshot.sh OUT.png [SECONDS] [ARGS...]}")"
wait="${2:-4}"
shift $(( $# >= 2 ? 2 : 1 ))
if [ ! -x /usr/bin/convert ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends imagemagick
fi
home="${RUVO_SCREENSHOT_HOME:-$(mktemp -d)}"
[ -d "$home/WS" ] || "$build/bin/ruvo-cli" --quiet --home "$home" init --sample
xvfb-run -a -s "-screen 0 1280x800x24" bash -c "
    '$build/bin/ruvo' --home '$home' $* &
    sleep $wait
    xwd -root -silent | /usr/bin/convert xwd:- png:'$out'
    kill %1
"
echo "$out"
