#!/usr/bin/env bash
# Sets up the machine, builds the 64-bit game and runs it under Wine from the repository's
# root (the game reads its assets from data/ below the working directory).
# With a DISPLAY the game opens there and runs until it ends. Without one it runs on a private
# Xvfb server, a screenshot is saved after a while, and the game is closed again.
#   ZELMORA_SHOT=path        where the screenshot goes (default build/win64/screenshot.png)
#   ZELMORA_SHOT_DELAY=s     seconds before the screenshot (default 10)
# Options, before the game's own arguments (for example: skipmenu):
#   --size WxH       size of the private screen, and so of the game's window (default 1280x720)
#   --screens LIST   play a round instead, and save a screenshot of each screen named in the
#                    comma list: menu; round (one card face up); end (the round's end, particles
#                    falling); over (the round's end once the particles have fallen). The game
#                    runs in a Wine prefix of its own with settings for 4 cards and 1 player,
#                    driven by a mouser.dll input script (tools/play/round_script.py), and
#                    ends by itself after the round.
#   --out DIR        where those screenshots go, as DIR/<screen>.png
#                    (default build/win64/screenshots/WxH)
#   --no-build       skip the set-up and the build (for the test that takes these screenshots)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

size=${ZELMORA_SCREEN:-1280x720x24} screens="" out="" build_first=1
size=$(cut -dx -f1,2 <<<"$size")  # ZELMORA_SCREEN, as xvfb-ctl reads it, also gives a depth
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size=${2:?--size needs WxH}; shift 2 ;;
    --screens) screens=${2:?--screens needs a list}; shift 2 ;;
    --out) out=${2:?--out needs a folder}; shift 2 ;;
    --no-build) build_first=""; shift ;;
    *) break ;;
  esac
done
[[ $size =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "run-game: --size takes WxH, not '$size'" >&2; exit 2; }
width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]}
for s in ${screens//,/ }; do
  case "$s" in menu|round|end|over) ;; *) echo "run-game: unknown screen '$s' (menu, round, end, over)" >&2; exit 2 ;; esac
done

if [ -n "$build_first" ]; then
  bash tools/setup.sh
  cmake --preset win64
  cmake --build --preset win64
fi

build=$root/build/win64
exe=$build/bin/zelmora.exe
# The game's own prefix, so its saved settings never leak into the tests' registry.
export ZELMORA_WINEPREFIX=$build/game-prefix

if [ -n "${DISPLAY:-}" ]; then
  ZELMORA_XVFB_DISPLAY=$DISPLAY exec tools/wine-run "$exe" "$@"
fi

export ZELMORA_SCREEN=${width}x${height}x24
if [ -n "$screens" ]; then
  # A played run: a prefix of its own (one played run at a time uses it), fixed settings.
  export ZELMORA_WINEPREFIX=$build/play-prefix
  mkdir -p "$build"
  exec 8>"$build/play.lock"
  flock 8
  out=${out:-$build/screenshots/${width}x${height}}
  mkdir -p "$out"
  out=$(cd "$out" && pwd)
fi

read -r xvfb_pid display < <(tools/xvfb-ctl start-private)
stop() {
  kill "${game_pid:-}" 2>/dev/null || true
  WINEPREFIX=$ZELMORA_WINEPREFIX /usr/lib/wine/wineserver64 -k >/dev/null 2>&1 || true
  kill "$xvfb_pid" 2>/dev/null || true
}
trap stop EXIT
export ZELMORA_XVFB_DISPLAY=$display
tools/wine-run --prepare "$build"

if [ -z "$screens" ]; then
  shot=${ZELMORA_SHOT:-$build/screenshot.png}
  delay=${ZELMORA_SHOT_DELAY:-10}
  tools/wine-run "$exe" "$@" &
  game_pid=$!
  sleep "$delay"
  if ! kill -0 "$game_pid" 2>/dev/null; then
    wait "$game_pid" && code=0 || code=$?
    echo "run-game: the game ended by itself with exit code $code before the screenshot" >&2
    exit 1
  fi
  import -display "$display" -window root "$shot"
  echo "run-game: screenshot saved to $shot"
  exit 0
fi

# Settings of a first round: 4 cards, 1 player, sound on (its log shows the pairs), music on.
# Paths handed to the game are relative to the repository's root, its working folder.
work=build/win64/play
mkdir -p "$work"
printf '%s\r\n' 'REGEDIT4' '' '[HKEY_CURRENT_USER\Software\Ostrevan\Zelmora]' '"notFirst"="1"' \
  '"numCardsIndex"="1"' '"numCards"="4"' '"numPlayer"="1"' '"soundOn"="1"' '"musicOn"="1"' >"$work/settings.reg"
tools/wine-run regedit /S 'build\win64\play\settings.reg'
declare -A step
while read -r name at; do step[$name]=$at; done < <(/usr/bin/python3 tools/play/round_script.py "$width" "$height" "$work/input.txt")
# Both DLLs write into one log, so that it shows which sound came at which step.
rm -f "$work/game.log"
ZELMORA_MOUSER_SCRIPT='build\win64\play\input.txt' ZELMORA_MOUSER_LOG='build\win64\play\game.log' \
  ZELMORA_PROSPEED_LOG='build\win64\play\game.log' tools/wine-run "$exe" "$@" &
game_pid=$!

# Waits until the log holds at least COUNT lines that match the pattern (extended regular
# expression); fails when the script is refused, the game ends first, or after 300 s.
await() {
  local pattern=$1 count=$2 what=$3 i
  for ((i = 0; i < 1500; i++)); do
    n=$(grep -Ec "$pattern" "$work/game.log" 2>/dev/null) || true
    [ "${n:-0}" -ge "$count" ] && return 0
    if grep -q "script error" "$work/game.log" 2>/dev/null; then
      echo "run-game: mouser.dll refused the input script: $(grep 'script error' "$work/game.log")" >&2
      exit 1
    fi
    kill -0 "$game_pid" 2>/dev/null || { echo "run-game: the game ended before $what" >&2; exit 1; }
    sleep 0.2
  done
  echo "run-game: $what did not come within 300 s" >&2
  exit 1
}
take() {
  sleep "$2"
  if [[ ,$screens, == *,$1,* ]]; then
    import -display "$display" -window root "$out/$1.png"
    echo "run-game: screenshot of the $1 saved to $out/$1.png"
  fi
}

await $'\tstep '"${step[menu]}"$'\t' 1 "the menu"
take menu 1
await $'\tstep '"${step[round]}"$'\t' 1 "the round"
take round 1
# The round's end: the second pair is won (the second "stack" sound); particles start falling.
await $'\tDSoundPlay\t.*\tstack\\.wav(\t|\r|$)' 2 "the round's end"
take end 2
await $'\tstep '"${step[over]}"$'\t' 1 "the round's end after its particles"
take over 1

# The script ends the round and the game with Escape twice.
for ((i = 0; i < 600; i++)); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$game_pid" 2>/dev/null; then
  echo "run-game: the game did not end after its input script" >&2
  exit 1
fi
wait "$game_pid" && code=0 || code=$?
[ "$code" -eq 0 ] || { echo "run-game: the game ended with exit code $code" >&2; exit 1; }
echo "run-game: the round was played and the game ended"
