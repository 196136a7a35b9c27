#!/usr/bin/env bash
# Prints the benchmark figures of this machine in one run (no test, nothing asserted): builds the
# 64-bit programs and runs the benchmarks of tools/bench under Wine on a private Xvfb server
# (1280x720, 24-bit) of their own.
#   tools/bench.sh            every benchmark
#   tools/bench.sh gl-layer   only the 3D command's own cost
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
which=${1:-all}

cmake --preset win64 >/dev/null
cmake --build --preset win64 --target bench_gl_layer >/dev/null

build=$root/build/win64
export ZELMORA_WINEPREFIX=$build/bench-prefix
read -r xvfb_pid display < <(tools/xvfb-ctl start-private)
stop() {
  WINEPREFIX=$ZELMORA_WINEPREFIX /usr/lib/wine/wineserver64 -k >/dev/null 2>&1 || true
  kill "$xvfb_pid" 2>/dev/null || true
}
trap stop EXIT
export ZELMORA_XVFB_DISPLAY=$display
tools/wine-run --prepare "$build"

echo "Benchmarks on $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), $(date -u +%Y-%m-%d)"
if [ "$which" = all ] || [ "$which" = gl-layer ]; then
  tools/wine-run "$build/bin/bench_gl_layer.exe"
fi
