#!/usr/bin/env bash
# Prints the benchmark figures of this machine in one run (no test, nothing asserted): sets up the
# machine, builds the 64-bit programs and runs the benchmarks of tools/bench under Wine on a private Xvfb server
# (1280x720, 24-bit) of their own, each beside its reference measured in the same run.
#   tools/bench.sh                    every benchmark
#   tools/bench.sh startup            start-up, idle CPU and peak memory of zelmora.exe
#   tools/bench.sh frames [--profile] game frames, the round end with a full shower of particles
#                                     beside the same frame without them (cost per particle),
#                                     and the pick pass (--profile: where a frame's time goes,
#                                     by sub-command)
#   tools/bench.sh gl-layer           the 3D command's own cost
#   tools/bench.sh soak [MINUTES]     memory while the game draws: the real game's frames for
#                                     MINUTES (default 10) through an input script, with the
#                                     sound device; before it, the memory of the pick passes
#                                     and frames of the game's code and of a bare program's
#                                     selection passes (not part of "all")
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
usage() {  # the lines of the comment above that show the commands
  echo "usage:"
  sed -n '/^#   tools\/bench.sh/,/^[^#]/s/^#   /  /p' "$root/tools/bench.sh"
}
which=${1:-all}
shift || true
case $which in
  all | startup | frames | gl-layer | soak) ;;
  -h | --help) usage; exit 0 ;;
  *) echo "bench.sh: no benchmark '$which'" >&2; usage >&2; exit 2 ;;
esac

bash tools/setup.sh >/dev/null
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target zelmora zelmora_mouser zelmora_prospeed bench_gl_layer bench_frames \
  bench_reference_startup bench_pick_memory bench_select_memory >/dev/null

build=$root/build/win64
export ZELMORA_WINEPREFIX=$build/bench-prefix
read -r xvfb_pid display < <(tools/xvfb-ctl start-private)
stop() {
  WINEPREFIX=$ZELMORA_WINEPREFIX /usr/lib/wine/wineserver64 -k >/dev/null 2>&1 || true
  kill "$xvfb_pid" 2>/dev/null || true
}
trap stop EXIT
export ZELMORA_XVFB_DISPLAY=$display DISPLAY=$display WINEPREFIX=$ZELMORA_WINEPREFIX
tools/wine-run --prepare "$build"

echo "Benchmarks on $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), $(date -u +%Y-%m-%d)," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "(Absolute times depend on what else runs on the machine; the ratios compare with a reference run"
echo " beside it in the same run.)"
if [ "$which" = all ] || [ "$which" = startup ]; then
  /usr/bin/python3 tools/bench/startup_idle.py "$build/bin" "$root"
fi
if [ "$which" = all ] || [ "$which" = frames ]; then
  # The game's music and sound start-up talk on stderr under Wine (GStreamer, ALSA): not figures.
  (cd "$root" && tools/wine-run "$build/bin/bench_frames.exe" "$@" 2>/dev/null)
fi
if [ "$which" = all ] || [ "$which" = gl-layer ]; then
  tools/wine-run "$build/bin/bench_gl_layer.exe"
fi
if [ "$which" = soak ]; then
  # The driver's share without the runtime, then the game's code, then the real game.
  tools/wine-run "$build/bin/bench_select_memory.exe" 2>/dev/null
  (cd "$root" && tools/wine-run "$build/bin/bench_pick_memory.exe" 2>/dev/null)
  /usr/bin/python3 tools/bench/soak.py "$build/bin" "$root" "$@"
fi
