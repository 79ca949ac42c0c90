#!/usr/bin/env bash
# Builds the fuzz targets with clang into ./build-fuzz (or $RUVO_FUZZ_BUILD_DIR)
# and runs one: scripts/fuzz.sh TARGET [SECONDS] [libFuzzer options...]
# The corpus lives in build-fuzz/corpus/TARGET, seeded from fuzz/seeds/TARGET.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${RUVO_FUZZ_BUILD_DIR:-$root/build-fuzz}"
target="${1:?usage: scripts/fuzz.sh TARGET [SECONDS] [libFuzzer options...]}"
seconds="${2:-60}"
shift $(( $# >= 2 ? 2 : 1 ))
"$root/scripts/install-deps.sh"
if ! command -v clang++ >/dev/null; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends clang
fi
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUVO_FUZZ=ON \
        -DBUILD_TESTING=OFF -DCMAKE_CXX_COMPILER=clang++
fi
cmake --build "$build" --target "$target"
corpus="$build/corpus/$target"
mkdir -p "$corpus"
seeds=()
[ -d "$root/fuzz/seeds/$target" ] && seeds=("$root/fuzz/seeds/$target")
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
"$build/bin/$target" -max_total_time="$seconds" -print_final_stats=1 "$@" "$corpus" "${seeds[@]}"
