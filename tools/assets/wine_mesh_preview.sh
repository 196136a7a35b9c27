#!/usr/bin/env bash
# Pictures the four decoration meshes through real OpenGL under Wine (as the game's loader draws them).
# Usage: tools/assets/wine_mesh_preview.sh OUT.png [ZOOM TILT TURN]; needs mingw-w64, wine64, xvfb, imagemagick.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
data="$(cd "$here/../../data" && pwd)"
out="$(realpath -m "$1")"
work="$(mktemp -d)"
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
x86_64-w64-mingw32-gcc -O1 -o "$work/preview.exe" "$here/wine_mesh_preview.c" -lopengl32 -lglu32 -lgdi32 -luser32
python3 "$here/../scene/decorations.py" > "$work/placements.txt"   # the game's decoration table
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x720x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
dir="Z:$(echo "$data/objects/" | sed 's#/#\\#g')"
(cd "$work" && DISPLAY="$display" WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
  /usr/lib/wine/wine64 preview.exe "${2:--1}" "${3:--20}" "${4:-0}" "$dir" mesh.ppm placements.txt 2>/dev/null)
convert "$work/mesh.ppm" "$out"
