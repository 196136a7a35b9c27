#!/usr/bin/env bash
# Builds the fuzzers natively (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer;
# sources in tests/fuzz) and runs them.
#   tools/fuzz.sh --list                    the fuzzers there are
#   tools/fuzz.sh NAME SECONDS [OPTION...]  one fuzzer for at most SECONDS; libFuzzer options
#                                           follow (e.g. -runs=1000000 to stop after a million)
#   tools/fuzz.sh --all SECONDS             every fuzzer for SECONDS, side by side (the test run)
#   tools/fuzz.sh --replay NAME FILE...     one fuzzer on the given inputs only (a finding)
# Inputs that reach new code are kept in build/fuzz/corpus/NAME between runs (the seeds in
# tests/fuzz/seeds/NAME are read, never written); findings land in build/fuzz/findings/NAME/.
# Exit status 0 when no fuzzer found anything.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
build=$root/build/fuzz

usage() { sed -n '2,11p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2; exit 2; }

build_fuzzers() {
  mkdir -p "$build"
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S tests/fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >"$build/configure.log" 2>&1 ||
      { cat "$build/configure.log" >&2; exit 1; }
  fi
  local log=$build/build.log
  cmake --build "$build" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
}

fuzzer_names() {
  local f
  for f in "$build"/bin/*_fuzz; do
    f=${f##*/}
    echo "${f%_fuzz}"
  done
}

# run_one NAME SECONDS [OPTION...]: runs, writes the log to build/fuzz/logs/NAME.log, prints one line.
run_one() {
  local name=$1 seconds=$2
  shift 2
  local program=$build/bin/${name}_fuzz
  [ -x "$program" ] || { echo "fuzz: no fuzzer named '$name' (tools/fuzz.sh --list)" >&2; return 2; }
  local corpus=$build/corpus/$name findings=$build/findings/$name log=$build/logs/$name.log
  mkdir -p "$corpus" "$findings" "$build/logs"
  local options=(-max_total_time="$seconds" -timeout=30 -print_final_stats=1 -artifact_prefix="$findings/")
  [ -f "tests/fuzz/dicts/$name.dict" ] && options+=(-dict="tests/fuzz/dicts/$name.dict")
  local status=0
  "$program" "${options[@]}" "$@" "$corpus" "tests/fuzz/seeds/$name" >"$log" 2>&1 || status=$?
  local runs time
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  if [ "$status" -eq 0 ]; then
    echo "fuzz $name: ${runs:-?} executions in ${time:-?} s, no finding"
  else
    echo "fuzz $name: FINDING after ${runs:-?} executions (exit $status); input in $findings/, log $log"
    grep -E -m 12 'ERROR|SUMMARY|property broken|runtime error|^    #[0-9] ' "$log" | sed 's/^/  /' || true
  fi
  return "$status"
}

[ $# -ge 1 ] || usage
case "$1" in
  --list)
    build_fuzzers
    fuzzer_names
    ;;
  --all)
    [ $# -eq 2 ] || usage
    build_fuzzers
    mapfile -t names < <(fuzzer_names)
    mkdir -p "$build/logs"
    pids=()
    for name in "${names[@]}"; do
      run_one "$name" "$2" >"$build/logs/$name.line" 2>&1 &
      pids+=($!)
    done
    passed=0 failed=0
    for i in "${!names[@]}"; do
      if wait "${pids[$i]}"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
      cat "$build/logs/${names[$i]}.line"
    done
    echo "fuzz: $passed fuzzers without finding, $failed with"
    [ "$failed" -eq 0 ]
    ;;
  --replay)
    [ $# -ge 3 ] || usage
    build_fuzzers
    name=$2
    shift 2
    "$build/bin/${name}_fuzz" "$@"
    ;;
  -*)
    usage
    ;;
  *)
    [ $# -ge 2 ] || usage
    build_fuzzers
    run_one "$@"
    ;;
esac
