#!/usr/bin/env bash
# Sets up the machine, builds the 64-bit game and runs it under Wine from the repository's
# root (the game reads its assets from data/ below the working directory).
# With a DISPLAY the game opens there and runs until it ends. Without one it runs on a private
# Xvfb server, a screenshot is saved after a while, and the game is closed again.
# It prints one line per stage; what the set-up, the build, Wine and the sound system print goes
# to a log file whose path it names (build/win64/run-game.log, or run-game.log in --out).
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

build=$root/build/win64
exe=$build/bin/zelmora.exe
if [ -n "$screens" ]; then
  out=${out:-$build/screenshots/${width}x${height}}
  mkdir -p "$out"
  out=$(cd "$out" && pwd)
  log=$out/run-game.log
else
  log=$build/run-game.log
fi
mkdir -p "$(dirname "$log")"
: >"$log"
say() { echo "run-game: $*"; }
# Runs one step of a stage with its output in the log; if it fails, shows the end of the log.
quietly() {
  local what=$1; shift
  "$@" >>"$log" 2>&1 && return 0
  echo "run-game: $what failed; the end of $log:" >&2
  tail -n 30 "$log" >&2
  exit 1
}
say "messages of the set-up, the build, Wine and the sound system go to $log"

if [ -n "$build_first" ]; then
  say "setting up the machine (tools/setup.sh: the first time it installs packages, a few minutes)"
  quietly "the set-up" bash tools/setup.sh
  say "building the game in build/win64 (the first build takes several minutes)"
  quietly "the build" cmake --preset win64
  quietly "the build" cmake --build --preset win64
fi
# A failure after the start: the reason, then the end of the log (Wine's last messages).
fail() {
  echo "run-game: $*; the end of $log:" >&2
  tail -n 30 "$log" >&2
  exit 1
}

# The game's own prefix, kept between runs, so its saved settings never leak into the tests'.
export ZELMORA_WINEPREFIX=$build/game-prefix
if [ ! -f "$build/wine-template/.zelmora-ready" ] || { [ -z "$screens" ] && [ ! -f "$ZELMORA_WINEPREFIX/system.reg" ]; }; then
  say "preparing Wine (the first time takes a minute)"
fi

if [ -n "${DISPLAY:-}" ]; then
  quietly "preparing Wine" tools/wine-run --prepare "$build"
  say "starting the game on display $DISPLAY; it runs until you end it"
  ZELMORA_XVFB_DISPLAY=$DISPLAY tools/wine-run "$exe" "$@" >>"$log" 2>&1 && code=0 || code=$?
  say "the game ended with exit code $code"
  exit "$code"
fi

export ZELMORA_SCREEN=${width}x${height}x24
prefix=""
if [ -n "$screens" ]; then
  # A played run: a prefix of its own, fresh from the build folder's template, fixed settings.
  mkdir -p "$build/wine-prefixes"
  prefix=$(mktemp -d "$build/wine-prefixes/run-game.XXXXXX")
  export ZELMORA_WINEPREFIX=$prefix
fi

read -r xvfb_pid display < <(tools/xvfb-ctl start-private)
stop() {
  kill "${game_pid:-}" 2>/dev/null || true
  WINEPREFIX=$ZELMORA_WINEPREFIX /usr/lib/wine/wineserver64 -k >/dev/null 2>&1 || true
  [ -z "$prefix" ] || tools/wine-run --drop-prefix "$prefix"
  kill "$xvfb_pid" 2>/dev/null || true
}
trap stop EXIT
export ZELMORA_XVFB_DISPLAY=$display
if [ -n "$prefix" ]; then
  quietly "preparing Wine" tools/wine-run --new-prefix "$build" "$prefix"
else
  quietly "preparing Wine" tools/wine-run --prepare "$build"
fi

if [ -z "$screens" ]; then
  shot=${ZELMORA_SHOT:-$build/screenshot.png}
  delay=${ZELMORA_SHOT_DELAY:-10}
  say "starting the game on a private ${width}x${height} screen; the screenshot follows in $delay s"
  tools/wine-run "$exe" "$@" >>"$log" 2>&1 &
  game_pid=$!
  sleep "$delay"
  if ! kill -0 "$game_pid" 2>/dev/null; then
    wait "$game_pid" && code=0 || code=$?
    fail "the game ended by itself with exit code $code before the screenshot"
  fi
  import -display "$display" -window root "$shot"
  say "screenshot saved to $shot"
  exit 0
fi

# Settings of a first round: 4 cards, 1 player, sound on (its log shows the pairs), music on.
# The input script, the settings and the game's log lie beside the screenshots; the game gets
# their Windows paths (drive Z: is the root of the file system).
windows_path() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }
printf '%s\r\n' 'REGEDIT4' '' '[HKEY_CURRENT_USER\Software\Ostrevan\Zelmora]' '"notFirst"="1"' \
  '"numCardsIndex"="1"' '"numCards"="4"' '"numPlayer"="1"' '"soundOn"="1"' '"musicOn"="1"' >"$out/settings.reg"
quietly "storing the settings" tools/wine-run regedit /S "$(windows_path "$out/settings.reg")"
declare -A step
while read -r name at; do step[$name]=$at; done < <(/usr/bin/python3 tools/play/round_script.py "$width" "$height" "$out/input.txt")
# Both DLLs write into one log, so that it shows which sound came at which step.
work=$out
rm -f "$work/game.log"
say "starting the game on a private ${width}x${height} screen, played by an input script"
ZELMORA_MOUSER_SCRIPT=$(windows_path "$work/input.txt") ZELMORA_MOUSER_LOG=$(windows_path "$work/game.log") \
  ZELMORA_PROSPEED_LOG=$(windows_path "$work/game.log") tools/wine-run "$exe" "$@" >>"$log" 2>&1 &
game_pid=$!

# Waits until the log holds at least COUNT lines that match the pattern (extended regular
# expression); fails when the script is refused, the game ends first, or after 300 s.
await() {
  local pattern=$1 count=$2 what=$3 i
  for ((i = 0; i < 1500; i++)); do
    n=$(grep -Ec "$pattern" "$work/game.log" 2>/dev/null) || true
    [ "${n:-0}" -ge "$count" ] && return 0
    if grep -q "script error" "$work/game.log" 2>/dev/null; then
      fail "mouser.dll refused the input script: $(grep 'script error' "$work/game.log")"
    fi
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before $what"
    sleep 0.2
  done
  fail "$what did not come within 300 s"
}
# Saves the screen's picture SECONDS after the point it shows was reached; with "still", once
# two pictures a second apart agree (on a busy machine the game draws that point's frame late).
take() {
  local name=$1 seconds=$2 still=${3:-} previous="" now i
  [[ ,$screens, == *,$name,* ]] || return 0
  sleep "$seconds"
  for ((i = 0; i < 30; i++)); do
    import -display "$display" -window root "$out/$name.png"
    [ -n "$still" ] || break
    now=$(md5sum <"$out/$name.png")
    [ "$now" = "$previous" ] && break
    previous=$now
    sleep 1
  done
  say "screenshot of the $name saved to $out/$name.png"
}

await $'\tstep '"${step[menu]}"$'\t' 1 "the menu"
take menu 1 still
await $'\tstep '"${step[round]}"$'\t' 1 "the round"
take round 1 still
# The round's end: the second pair is won (the second "stack" sound); particles start falling.
await $'\tDSoundPlay\t.*\tstack\\.wav(\t|\r|$)' 2 "the round's end"
take end 2
await $'\tstep '"${step[over]}"$'\t' 1 "the round's end after its particles"
take over 1 still

# The script ends the round and the game with Escape twice.
for ((i = 0; i < 600; i++)); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$game_pid" 2>/dev/null; then fail "the game did not end after its input script"; fi
wait "$game_pid" && code=0 || code=$?
[ "$code" -eq 0 ] || fail "the game ended with exit code $code"
say "the round was played and the game ended"
