#!/usr/bin/env bash
# The desktop game under Xvfb with SDL's dummy audio: 15 s on a still board
# and 15 s of continuous play (a drag loop over the board driven by xdotool),
# each printing the CPU cores used, the peak RSS, the frame rate and the
# frame-interval percentiles (from --stats).
#
#   bench/desktop_frames.sh [--exe PATH] [--level N] [--seconds S] [--only still|play] [-- game options]
#
# Needs Xvfb and xdotool (scripts/deps.sh). The level is opened directly;
# measuring starts once its target intro has closed.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
exe="$root/build/default/platform/sdl/velmora"
level=35
seconds=15
only=""
warmup=4
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --exe) exe="$2"; shift 2 ;;
    --level) level="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    *) echo "desktop_frames.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "desktop_frames.sh: $tool is missing (bash scripts/deps.sh)" >&2; exit 1; }
done
[ -x "$exe" ] || { echo "desktop_frames.sh: no game at $exe (build it first)" >&2; exit 1; }

# shellcheck source=../scripts/private_xvfb.sh
. "$root/scripts/private_xvfb.sh"
start_private_xvfb desktop_frames.sh
export SDL_AUDIODRIVER=dummy

# The program's own options: --stats where it knows it.
stats=(--stats)
"$exe" --help 2>/dev/null | grep -q -- --stats || stats=()

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
peak_rss_mib() { awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }

# Summary of the --stats lines written between two times (seconds since start).
summarise_stats() {
  awk -v from="$2" '
    /^stats:/ {
      n++
      if (n <= from) next
      for (i = 1; i <= NF; i++) {
        if ($i == "fps") fps[++k] = $(i + 1)
        if ($i == "interval-median") med[k] = $(i + 1)
        if ($i == "interval-p99") p99[k] = $(i + 1)
        if ($i == "update") up[k] = $(i + 1)
        if ($i == "render") re[k] = $(i + 1)
        if ($i == "present") pr[k] = $(i + 1)
      }
    }
    function sorted_median(a, m,   i, j, t, b) {
      for (i = 1; i <= m; i++) b[i] = a[i]
      for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (b[j] + 0 < b[i] + 0) { t = b[i]; b[i] = b[j]; b[j] = t }
      return m ? b[int((m + 1) / 2)] : 0
    }
    END {
      if (!k) { print "  (no --stats lines: fps and intervals unknown)"; exit }
      s = 0; worst = 0
      for (i = 1; i <= k; i++) { s += fps[i]; if (p99[i] + 0 > worst) worst = p99[i] + 0 }
      printf "  fps %.1f (mean of %d one-second lines); frame interval median %s ms, p99 median %s ms, worst %.2f ms\n",
        s / k, k, sorted_median(med, k), sorted_median(p99, k), worst
      printf "  work per frame (medians): update %s ms, render %s ms, present %s ms\n",
        sorted_median(up, k), sorted_median(re, k), sorted_median(pr, k)
    }' "$1"
}

# The board's cells in window pixels: a drag from left to right along a row,
# one row after the other, then back up.
drag_loop() {
  local wid="$1" until="$2" row=0
  while [ "$(date +%s)" -lt "$until" ]; do
    local y=$((420 + (row % 5) * 60))
    xdotool mousemove --window "$wid" 60 "$y" mousedown 1 >/dev/null 2>&1 || return 0
    for x in 90 120 150 180 210 240 270 300; do
      xdotool mousemove --window "$wid" "$x" "$y" >/dev/null 2>&1 || return 0
      sleep 0.03
    done
    xdotool mouseup 1 >/dev/null 2>&1 || return 0
    sleep 0.05
    row=$((row + 1))
  done
}

run_phase() {
  local phase="$1"
  local log="$work/$phase.log"
  "$exe" --level "$level" --data-dir "$work/data-$phase" "${stats[@]}" "${extra[@]}" 2>"$log" >/dev/null &
  game_pid=$!
  sleep "$warmup"
  kill -0 "$game_pid" 2>/dev/null || { echo "desktop_frames.sh: the game stopped:" >&2; tail -3 "$log" >&2; exit 1; }
  local lines_before
  lines_before=$(grep -c '^stats:' "$log" || true)
  local t0 c0 t1 c1
  t0=$(date +%s.%N); c0=$(cpu_ticks "$game_pid")
  if [ "$phase" = play ]; then
    local wid
    wid=$(xdotool search --name '^Velmora$' | head -1)
    drag_loop "$wid" $(( $(date +%s) + seconds ))
    # Whatever the loop did not use of the time.
    local left
    left=$(awk -v a="$t0" -v b="$(date +%s.%N)" -v s="$seconds" 'BEGIN { d = s - (b - a); if (d > 0) print d; else print 0 }')
    sleep "$left"
  else
    sleep "$seconds"
  fi
  t1=$(date +%s.%N); c1=$(cpu_ticks "$game_pid")
  local peak
  peak=$(peak_rss_mib "$game_pid")
  kill "$game_pid"; wait "$game_pid" 2>/dev/null || true
  game_pid=""
  local hz
  hz=$(getconf CLK_TCK)
  echo "$phase board, level $level, ${seconds} s:"
  awk -v c="$((c1 - c0))" -v hz="$hz" -v a="$t0" -v b="$t1" -v p="$peak" \
    'BEGIN { printf "  CPU %.3f cores; peak RSS %s MiB\n", c / hz / (b - a), p }'
  summarise_stats "$log" "$lines_before"
  grep -m1 '^renderer:' "$log" | sed 's/^/  /' || true
}

[ "$only" != play ] && run_phase still
[ "$only" != still ] && run_phase play
exit 0
