#!/usr/bin/env bash
# The long soak: random legal turns across every level under AddressSanitizer
# and UBSan. Usage: scripts/soak.sh [TURNS [SEED]] (default 100000 turns,
# seed 1). A fault leaves its replay in build/asan/soak.replay.
set -euo pipefail
cd "$(dirname "$0")/.."

turns=${1:-100000}
seed=${2:-1}
jobs=${SOAK_JOBS:-4}

cmake --preset asan >/dev/null
nice cmake --build --preset asan -j "$jobs" --target velmora-sim

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
start=$(date +%s)
status=0
nice build/asan/tools/sim/velmora-sim --soak "$turns" --seed "$seed" --out build/asan/soak.replay || status=$?
echo "soak.sh: ${turns} turns, seed ${seed}, exit ${status}, $(( $(date +%s) - start )) s"
exit "$status"
