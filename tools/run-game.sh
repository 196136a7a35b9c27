#!/usr/bin/env bash
# Sets up the machine, builds the 64-bit game and runs it under Wine from the repository's
# root (the game reads its assets from data/ below the working directory).
# With a DISPLAY the game opens there and runs until it ends. Without one it runs on a private
# Xvfb server, a screenshot is saved after a while, and the game is closed again.
#   ZELMORA_SHOT=path        where the screenshot goes (default build/win64/screenshot.png)
#   ZELMORA_SHOT_DELAY=s     seconds before the screenshot (default 10)
#   extra arguments are passed to the game (for example: skipmenu)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash tools/setup.sh
cmake --preset win64
cmake --build --preset win64

build=$root/build/win64
exe=$build/bin/zelmora.exe
# The game's own prefix, so its saved settings never leak into the tests' registry.
export ZELMORA_WINEPREFIX=$build/game-prefix

if [ -n "${DISPLAY:-}" ]; then
  ZELMORA_XVFB_DISPLAY=$DISPLAY exec tools/wine-run "$exe" "$@"
fi

shot=${ZELMORA_SHOT:-$build/screenshot.png}
delay=${ZELMORA_SHOT_DELAY:-10}
read -r xvfb_pid display < <(tools/xvfb-ctl start-private)
stop() {
  kill "${game_pid:-}" 2>/dev/null || true
  WINEPREFIX=$ZELMORA_WINEPREFIX /usr/lib/wine/wineserver64 -k >/dev/null 2>&1 || true
  kill "$xvfb_pid" 2>/dev/null || true
}
trap stop EXIT

ZELMORA_XVFB_DISPLAY=$display tools/wine-run --prepare "$build"
ZELMORA_XVFB_DISPLAY=$display tools/wine-run "$exe" "$@" &
game_pid=$!
sleep "$delay"
if ! kill -0 "$game_pid" 2>/dev/null; then
  wait "$game_pid" && code=0 || code=$?
  echo "run-game: the game ended by itself with exit code $code before the screenshot" >&2
  exit 1
fi
import -display "$display" -window root "$shot"
echo "run-game: screenshot saved to $shot"
