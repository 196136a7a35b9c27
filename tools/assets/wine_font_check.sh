#!/usr/bin/env bash
# Checks that every glyph of the two game fonts comes out of Wine's wglUseFontOutlinesA (the way the game
# builds its outline fonts). Needs mingw-w64, wine64 and xvfb; a developer's tool, not run by ctest.
# Usage: tools/assets/wine_font_check.sh [DATADIR]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
data="$(cd "${1:-$here/../../data}" && pwd)"
work="$(mktemp -d)"
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
x86_64-w64-mingw32-gcc -O1 -o "$work/check.exe" "$here/wine_font_check.c" -lopengl32 -lgdi32 -luser32
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x720x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
status=0
for pair in "Vividly-Regular.otf Vividly" "Anjhay.otf Anjhay"; do
  set -- $pair
  DISPLAY="$display" WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
    /usr/lib/wine/wine64 "$work/check.exe" "Z:$(echo "$data/fonts/$1" | sed 's#/#\\#g')" "$2" 2>/dev/null || status=1
done
exit $status
