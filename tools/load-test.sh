#!/usr/bin/env bash
# Proof under load: runs the tests that are most sensitive to a busy machine (the played games,
# label "play", and the tests that use the foreground window, the focus or the real cursor,
# label "foreground") side by side, as the test command does, while a CPU hog keeps every core
# busy; prints how many passed. Then, once the hog has stopped, tools/close-test.sh closes the real
# game through the system at 40 moments with a sound device (its 1 s limit holds on a machine that
# is not swamped: under the hog a clean close took up to 2.3 s). The hog is started and stopped
# here, also on Ctrl-C or failure. Exit status 0 only when every test passed and every close was
# clean.
# The build must be there (bash tools/run-tests.sh, or cmake --build --preset win64).
#   tools/load-test.sh [ctest arguments...]    e.g. -R game_play to run fewer
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
cores=$(nproc)

hogs=()
stop_hogs() {
  local pid
  for pid in "${hogs[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${hogs[@]}"; do wait "$pid" 2>/dev/null || true; done
  hogs=()
}
trap stop_hogs EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

for ((i = 0; i < cores; i++)); do
  # A busy loop with nothing to read or write, one core's worth of work, that ends by itself
  # should this script be killed before it could stop it.
  bash -c 'while kill -0 "$1" 2>/dev/null; do for ((j = 0; j < 200000; j++)); do :; done; done' hog $$ &
  hogs+=($!)
done
echo "load-test: a CPU hog on each of $cores cores (load average $(cut -d' ' -f1-3 /proc/loadavg))"

log=build/win64/load-test.log
start=$(date +%s)
ctest --preset win64 -L '^(play|foreground)$' -j "$cores" "$@" 2>&1 | tee "$log" || true
took=$(($(date +%s) - start))
stop_hogs

close_log=build/win64/close-test.log
close_start=$(date +%s)
close_status=0
bash tools/close-test.sh 2>&1 | tee "$close_log" || close_status=$?
close_took=$(($(date +%s) - close_start))

closes=$(grep -E '^close-test: ' "$close_log" | head -n 1 || true)
echo "load-test: closes after the hog ($close_took s): ${closes#close-test: }; log: $close_log"
[ -n "$closes" ] || close_status=1

summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" || true)
if [ -z "$summary" ]; then
  echo "load-test: ctest gave no summary (see $log)" >&2
  exit 1
fi
[[ $summary =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]
failed=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
echo "load-test: $((total - failed)) of $total passed under the CPU hog ($cores cores, $took s); log: $log"
[ "$failed" -eq 0 ] && [ "$close_status" -eq 0 ]
