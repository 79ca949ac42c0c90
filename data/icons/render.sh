#!/usr/bin/env bash
# Renders the pictures from their SVG sources (svg/ and ruvo.svg) into the PNGs
# the program loads; the PNGs are committed, so only a changed picture needs
# this. Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for source in svg/*.svg; do
    key=$(basename "$source" .svg)
    rsvg-convert -w 24 -h 24 "$source" -o "$key.png"
    rsvg-convert -w 48 -h 48 "$source" -o "$key-48.png"
done
mkdir -p app
for size in 16 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" ruvo.svg -o "app/ruvo-$size.png"
done
cp app/ruvo-256.png ruvo.png
