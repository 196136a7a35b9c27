#!/usr/bin/env bash
# Sets up the machine, builds both Windows targets and runs every test under Wine, as many side
# by side as the machine has cores (each test run has an X display and a Wine prefix of its own).
# The 32-bit build is compiled and linked only: 32-bit code cannot run on these machines.
# Every fuzzer (built natively with clang) runs a few seconds first, so a reader that breaks shows.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash tools/setup.sh

bash tools/fuzz.sh --all "${ZELMORA_FUZZ_SECONDS:-5}"

cmake --preset win32
cmake --build --preset win32
cmake --preset win64
cmake --build --preset win64

ctest --preset win64 -j "$(nproc)"
