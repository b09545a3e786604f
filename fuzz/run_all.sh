#!/bin/sh
# Runs every fuzz target of the "fuzz" preset to a number of executions and prints a table of
# target, executions per second, runs, time and findings.
#
#   fuzz/run_all.sh [RUNS [TARGET...]]      RUNS defaults to 10000000; no TARGET means all of them
#
# Build first: cmake --preset fuzz && cmake --build --preset fuzz -j 6
# Environment: JOBS   processes at a time (default 6), each under nice -n 10
#              BUILD  the fuzz build folder (default build/fuzz beside this script's folder)
#              EXTRA  more libFuzzer options for every target (after a target's own, see options_for)
#              ASAN_OPTIONS  added after a target's own (see asan_options_for)
# Each target grows its corpus in <BUILD>/fuzz/corpus/<target> (seeds: <BUILD>/fuzz/seeds/<target>),
# logs to <BUILD>/fuzz/logs/<target>.log and leaves crashes, leaks, timeouts and out-of-memory
# inputs in <BUILD>/fuzz/findings/<target>/. The exit status is 1 when anything was found.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
runs=${1:-10000000}
[ $# -gt 0 ] && shift
jobs=${JOBS:-6}
build=${BUILD:-$here/../build/fuzz}
bin=$(cd "$build/fuzz" && pwd)

if [ $# -gt 0 ]; then
    targets="$*"
else
    targets=$(cd "$bin" && ls fuzz_* | grep -v '\.' | sort)
fi
[ -n "$targets" ] || { echo "no fuzz targets in $bin (build the fuzz preset)" >&2; exit 2; }

dict_for() {
    case $1 in
        fuzz_tmx | fuzz_level_map) echo tmx ;;
        fuzz_plist | fuzz_particles) echo plist ;;
        fuzz_fnt) echo fnt ;;
        fuzz_nodefile*) echo nodefile ;;
        fuzz_skeleton) echo skeleton ;;
    esac
}

# Options of a single target.
#   fuzz_level_rows: the longest configuration and layout row pair of the shipped levels is 951
#   bytes, and a full board of 243 cells with two-digit codes fits in 2,000; longer inputs only
#   cost time.
# Deep allocation stacks cost the heavier targets up to a tenth of their time and find nothing
# more (a finding is rerun from its saved input for its full report); leak detection and every
# check stay on.
options_for() {
    case $1 in
        fuzz_level_rows) echo -max_len=2048 ;;
    esac
}
asan_options_for() {
    echo malloc_context_size=5
}

# One target: runs it and writes <logs>/<target>.result as "exec/s runs seconds findings".
run_one() {
    t=$1
    mkdir -p "$bin/corpus/$t" "$bin/seeds/$t" "$bin/logs" "$bin/findings/$t"
    dict=$(dict_for "$t")
    dict_opt=""
    [ -n "$dict" ] && [ -f "$here/$dict.dict" ] && dict_opt="-dict=$here/$dict.dict"
    asan=$(asan_options_for "$t")
    start=$(date +%s)
    status=0
    # shellcheck disable=SC2086,SC2046
    (cd "$bin" && ASAN_OPTIONS="$asan${ASAN_OPTIONS:+${asan:+:}$ASAN_OPTIONS}" nice -n 10 "./$t" -runs="$runs" \
        -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="findings/$t/" $dict_opt \
        $(options_for "$t") ${EXTRA:-} "corpus/$t" "seeds/$t") \
        >"$bin/logs/$t.log" 2>&1 || status=$?
    seconds=$(($(date +%s) - start))
    done_runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$bin/logs/$t.log" | tail -1)
    per_second=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$bin/logs/$t.log" | tail -1)
    found=$(ls "$bin/findings/$t" | wc -l)
    [ "$status" -ne 0 ] && [ "$found" -eq 0 ] && found="exit $status"
    echo "${per_second:-?} ${done_runs:-?} $seconds $found" >"$bin/logs/$t.result"
}

if [ "${RUN_ONE:-}" ]; then
    run_one "$RUN_ONE"
    exit 0
fi

echo "$targets" | tr ' ' '\n' | grep . | xargs -P "$jobs" -I{} env RUN_ONE={} BUILD="$build" sh "$0" "$runs"

any=0
printf '%-22s %10s %10s %8s  %s\n' target exec/s runs time findings
for t in $targets; do
    read -r per_second done_runs seconds found <"$bin/logs/$t.result" || true
    printf '%-22s %10s %10s %7ss  %s\n' "$t" "$per_second" "$done_runs" "$seconds" "$found"
    [ "$found" = 0 ] || any=1
done
exit $any
