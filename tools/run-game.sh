#!/usr/bin/env bash
# Sets up the machine, builds the 64-bit game and runs it under Wine from the repository's
# root (the game reads its assets from data/ below the working directory).
# With a DISPLAY the game opens there and runs until it ends. Without one it runs on a private
# Xvfb server, a screenshot is saved once its first screen (the menu) has settled, and the game
# is closed again. When that is, mouser.dll's trace of the main loop tells (build/win64/
# run-game-input.log): its first step (the loading and the opening are over), then the steps
# that read the pointer as it moves one pixel to and fro, until 120 steps have passed (the menu
# cards turn face up in 61 steps, and a slow game draws only every 2nd to 20th step).
# It prints one line per stage; what the set-up, the build, Wine and the sound system print goes
# to a log file whose path it names (build/win64/run-game.log, or run-game.log in --out).
#   ZELMORA_SHOT=path        where the screenshot goes (default build/win64/screenshot.png)
# Options, before the game's own arguments (for example: skipmenu):
#   --size WxH       size of the private screen, and so of the game's window (default 1280x720)
#   --screens LIST   play a round instead, and save a screenshot of each screen named in the
#                    comma list: menu; round (one card face up); end (the round's end, particles
#                    falling); over (the round's end once the particles have fallen). The game
#                    runs in a Wine prefix of its own with settings for 4 cards and 1 player,
#                    driven by a mouser.dll input script (tools/play/round_script.py), and
#                    ends by itself after the round. Each picture is taken when mouser.dll's
#                    trace shows the script's step at which that screen is drawn and stands
#                    still; the end's once a picture shows the particles in the top band
#                    (tools/play/particle_shot.py).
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
# The game gets Windows paths (drive Z: is the root of the file system).
windows_path() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }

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
  trace=$build/run-game-input.log
  rm -f "$trace"
  say "starting the game on a private ${width}x${height} screen; the screenshot follows once the menu has settled"
  ZELMORA_MOUSER_LOG=$(windows_path "$trace") tools/wine-run "$exe" "$@" >>"$log" 2>&1 &
  game_pid=$!
  # Sets moved_step, moved_x and moved_y to the trace's last "move" line: the step that read
  # the pointer at a new place, and that place (all empty while there is none).
  last_move() {
    read -r moved_step moved_x moved_y < <(awk -F'\t' '$2 ~ /^step [0-9]+$/ && $3 ~ /^move / {
      s = substr($2, 6); p = substr($3, 6) } END { print s, p }' "$trace" 2>/dev/null) || true
  }
  # Waits until a step after AFTER has read the pointer (at X Y, if given); fails when the game
  # ends first or after 300 s.
  await_move() {
    local x=$1 y=$2 after=$3 what=$4 i
    for ((i = 0; i < 6000; i++)); do
      last_move
      if [ -n "${moved_step:-}" ] && [ "$moved_step" -gt "$after" ] && { [ -z "$x" ] || [ "$moved_x $moved_y" = "$x $y" ]; }; then
        return 0
      fi
      if ! kill -0 "$game_pid" 2>/dev/null; then
        wait "$game_pid" && code=0 || code=$?
        fail "the game ended by itself with exit code $code before $what"
      fi
      sleep 0.05
    done
    fail "$what did not come within 300 s"
  }
  # The first step of the main loop writes where it found the pointer: the first screen is up.
  await_move "" "" 0 "its first screen"
  first=$moved_step x=$moved_x y=$moved_y
  # The pointer moves one pixel aside and back, again and again, each place read by a step (a
  # pixel changes nothing the game shows), until the first screen has had 120 steps to settle.
  while [ "$moved_step" -lt $((first + 120)) ]; do
    for to in $((x > 0 ? x - 1 : x + 1)) "$x"; do
      DISPLAY=$display xdotool mousemove "$to" "$y"
      await_move "$to" "$y" "$moved_step" "the step after $moved_step"
    done
  done
  import -display "$display" -window root "$shot"
  say "screenshot saved to $shot (after step $moved_step of the main loop)"
  exit 0
fi

# Settings of a first round: 4 cards, 1 player, sound on (its log shows the pairs), music on.
# The input script, the settings and the game's log lie beside the screenshots.
printf '%s\r\n' 'REGEDIT4' '' '[HKEY_CURRENT_USER\Software\Ostrevan\Zelmora]' '"notFirst"="1"' \
  '"numCardsIndex"="1"' '"numCards"="4"' '"numPlayer"="1"' '"soundOn"="1"' '"musicOn"="1"' >"$out/settings.reg"
quietly "storing the settings" tools/wine-run regedit /S "$(windows_path "$out/settings.reg")"
# Per screenshot point, the script's step from which its picture is on the screen and the step
# at which the script goes on.
declare -A drawn_at leaves_at
while read -r name from until; do drawn_at[$name]=$from leaves_at[$name]=$until; done \
  < <(/usr/bin/python3 tools/play/round_script.py "$width" "$height" "$out/input.txt")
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
# Whether the trace shows step N begun.
reached() { grep -q $'\tstep '"$1"$'\t' "$work/game.log" 2>/dev/null; }
# Saves the picture of screenshot point NAME as FILE, once the trace shows the step from which the
# point's picture is on the screen: pictures until two in a row agree (the frame is drawn), each
# taken before the script goes on (a picture taken later may show what comes next).
take() {
  local name=$1 file=$2 previous="" now
  while :; do
    import -display "$display" -window root "$file"
    if reached "${leaves_at[$name]}"; then
      fail "the script left the $name (step ${leaves_at[$name]}) before its picture stood still"
    fi
    now=$(md5sum <"$file")
    [ "$now" = "$previous" ] && break
    previous=$now
  done
}
wanted() { [[ ,$screens, == *,$1,* ]]; }

if wanted menu; then
  await $'\tstep '"${drawn_at[menu]}"$'\t' 1 "the menu"
  take menu "$out/menu.png"
  say "screenshot of the menu saved to $out/menu.png"
fi
# The end's picture is told apart from the round's: it needs the round's picture, also when
# that is not wanted.
round_png=$out/round.png
wanted round || round_png=$out/round-before-end.png
if wanted round || wanted end; then
  await $'\tstep '"${drawn_at[round]}"$'\t' 1 "the round"
  take round "$round_png"
  ! wanted round || say "screenshot of the round saved to $round_png"
fi
if wanted end; then
  # The round's end: the second pair is won (the second "stack" sound); particles start falling
  # from the top edge. Pictures until one shows them, before the script reaches its last point.
  await $'\tDSoundPlay\t.*\tstack\\.wav(\t|\r|$)' 2 "the round's end"
  shown=$(/usr/bin/python3 tools/play/particle_shot.py "$display" "$width" "$height" "$round_png" \
    "$out/end.png" "$work/game.log" "${drawn_at[over]}" "$game_pid") || fail "the round's end: $shown"
  wanted round || rm -f "$round_png"
  say "screenshot of the end saved to $out/end.png ($shown)"
fi
if wanted over; then
  await $'\tstep '"${drawn_at[over]}"$'\t' 1 "the round's end after its particles"
  take over "$out/over.png"
  say "screenshot of the over saved to $out/over.png"
fi

# The script ends the round and the game with Escape twice.
for ((i = 0; i < 600; i++)); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$game_pid" 2>/dev/null; then fail "the game did not end after its input script"; fi
wait "$game_pid" && code=0 || code=$?
[ "$code" -eq 0 ] || fail "the game ended with exit code $code"
say "the round was played and the game ended"
