#!/usr/bin/env bash
# Draws the desktop icons (desktop/icons/orvanta-48.png, -128, -256): the
# triacontahedron sample in red/cyan stereo, as the program's own batch export
# writes it, cropped and scaled by tools/make_icon.cpp. Needs a built program
# (build/orvanta, or $ORVANTA_BUILD) and cairo's development files.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${ORVANTA_BUILD:-$ROOT/build}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O2 -o "$work/make_icon" "$ROOT/tools/make_icon.cpp" $(pkg-config --cflags --libs cairo)
"$BUILD/orvanta" --export "$work/shot.png" "$ROOT/data/POLY/triacont.phd" --rotate 20,30,0 --stereo
mkdir -p "$ROOT/desktop/icons"
for size in 48 128 256; do
  "$work/make_icon" "$work/shot.png" "$size" "$ROOT/desktop/icons/orvanta-$size.png"
done
