#!/usr/bin/env bash
# Builds the Debian package ruvo_VERSION_ARCH.deb into ./build-package (or
# $RUVO_PACKAGE_DIR) and checks it: lintian without errors, the desktop entry
# and the AppStream data valid, then installs it on this machine, runs the
# installed ruvo-cli in a scratch home, and removes it again, checking that no
# file it brought is left.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${RUVO_PACKAGE_DIR:-$root/build-package}"

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

# The checking tools are needed here only, not by the everyday build.
"$root/scripts/install-deps.sh"
tools=(lintian appstream desktop-file-utils dpkg-dev)
missing=()
for p in "${tools[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Relocations read-only and bound at start, as Debian builds its packages;
# only the links change, so the objects of the everyday build are reused.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro -Wl,-z,now"
cmake --build "$build" --parallel "$(nproc)"
rm -f "$build"/ruvo_*.deb
(cd "$build" && cpack -G DEB)
deb="$(ls "$build"/ruvo_*.deb)"
name="$(basename "$deb")"
package="$(dpkg-deb -f "$deb" Package)"
echo "== built $name"

scratch="$(mktemp -d)"
installed=""
cleanup() {
    if [ -n "$installed" ]; then
        $sudo dpkg --purge "$package" > /dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

echo "== lintian"
lintian --display-info --no-tag-display-limit "$deb" | tee "$scratch/lintian.txt" || true
errors="$(grep -c '^E: ' "$scratch/lintian.txt" || true)"
warnings="$(grep -c '^W: ' "$scratch/lintian.txt" || true)"
if [ "$errors" -ne 0 ]; then
    echo "lintian: $errors errors" >&2
    exit 1
fi

echo "== desktop entry and AppStream data"
dpkg-deb -x "$deb" "$scratch/root"
for desktop in "$scratch"/root/usr/share/applications/*.desktop; do
    desktop-file-validate "$desktop"
done
for metainfo in "$scratch"/root/usr/share/metainfo/*.xml; do
    appstreamcli validate --no-net --pedantic "$metainfo"
done

echo "== install, run, remove"
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    echo "$package is installed already; remove it before checking the package" >&2
    exit 1
fi
# Folders the package shares with the system stay; its own must go with it.
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|; s|/$||' | grep -v '^$' > "$scratch/contents"
while read -r path; do
    [ -e "$path" ] && echo "$path"
done < "$scratch/contents" > "$scratch/before"
installed=yes
$sudo dpkg -i "$deb"
dpkg -L "$package" > "$scratch/listed"

home="$scratch/home"
/usr/bin/ruvo-cli --home "$home" init --sample
/usr/bin/ruvo-cli --home "$home" export --actions D05 --mode file --out "$scratch/articles.dat"
[ -s "$scratch/articles.dat" ] || { echo "the export wrote nothing" >&2; exit 1; }
[ -x "$home/Ostracom/ostracom" ] || { echo "init did not install the communication program" >&2; exit 1; }
QT_QPA_PLATFORM=offscreen /usr/bin/ruvo --version
# The menu starts what the desktop entry's Exec names, found on the PATH.
exec_line="$(sed -n 's/^Exec=//p' /usr/share/applications/*.ruvo.desktop)"
[ "$(command -v "${exec_line%% *}")" = /usr/bin/ruvo ] || { echo "the desktop entry starts $exec_line" >&2; exit 1; }
man -w ruvo ruvo-cli ostracom > /dev/null
bash -c 'source /usr/share/bash-completion/completions/ruvo-cli && complete -p ruvo-cli' > /dev/null

$sudo dpkg --purge "$package"
installed=""
left=()
while read -r path; do
    if [ -e "$path" ] || [ -L "$path" ]; then
        grep -qxF "$path" "$scratch/before" || left+=("$path")
    fi
done < "$scratch/listed"
if [ ${#left[@]} -gt 0 ]; then
    printf 'left behind after removal: %s\n' "${left[@]}" >&2
    exit 1
fi

echo
echo "== summary"
echo "package:  $package $(dpkg-deb -f "$deb" Version) $(dpkg-deb -f "$deb" Architecture)"
echo "file:     $deb ($(du -h "$deb" | cut -f1), $(wc -l < "$scratch/listed") paths)"
echo "depends:  $(dpkg-deb -f "$deb" Depends)"
echo "lintian:  $errors errors, $warnings warnings"
echo "checks:   desktop entry, AppStream data, install, ruvo --version, init --sample, file export,"
echo "          manual pages, completion, removal: passed"
