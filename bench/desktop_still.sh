#!/usr/bin/env bash
# Still screens and the cold start of the desktop game under Xvfb with SDL's
# dummy audio: the CPU cores each screen at rest costs (main menu, chapter
# list, level page, a board waiting for a touch, the pause dialog over it)
# at each phone size, and the time from launch to the first presented frame
# with a fresh data folder (so the renderer is chosen from scratch).
#
#   bench/desktop_still.sh [--exe PATH] [--sim PATH] [--seconds S] [--runs N]
#                          [--sizes "480x800 720x1280"] [--cores LIST]
#
# --cores pins the game (taskset) to those cores, e.g. 11,12 for two. The
# screens are reached as a player does: the menu after the loading screen,
# a click on Play, a click on the first chapter; the board by --level 35, its
# pause dialog by the back key. Where to click comes from velmora-sim's dump
# of the same screens. Needs Xvfb, xdotool and python3 (scripts/deps.sh).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
exe="$root/build/default/platform/sdl/velmora"
sim="$root/build/default/tools/sim/velmora-sim"
seconds=10
runs=10
sizes="480x800 720x1280"
cores=""
while [ $# -gt 0 ]; do
  case "$1" in
    --exe) exe="$2"; shift 2 ;;
    --sim) sim="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --sizes) sizes="$2"; shift 2 ;;
    --cores) cores="$2"; shift 2 ;;
    *) echo "desktop_still.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
for tool in Xvfb xdotool python3 taskset; do
  command -v "$tool" >/dev/null || { echo "desktop_still.sh: $tool is missing (bash scripts/deps.sh)" >&2; exit 1; }
done
for program in "$exe" "$sim"; do
  [ -x "$program" ] || { echo "desktop_still.sh: no program at $program (build it first)" >&2; exit 1; }
done

# shellcheck source=../scripts/private_xvfb.sh
. "$root/scripts/private_xvfb.sh"
# Tall enough for a 720x1280 window at 1:1.
start_private_xvfb desktop_still.sh 1600x1440x24
export SDL_AUDIODRIVER=dummy
pin=()
[ -n "$cores" ] && pin=(taskset -c "$cores")

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

# Waits until the game's log ($1) says its first frame is up (a build from
# before that line: its renderer is chosen); 0 when it did.
wait_first_frame() {
  for _ in $(seq 300); do
    grep -qE '^(stats: first frame presented|renderer: )' "$1" 2>/dev/null && return 0
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.02
  done
  return 1
}

# Cores used by the game over the next $seconds s.
measure_cpu() {
  local t0 c0 t1 c1
  t0=$(date +%s.%N); c0=$(cpu_ticks "$game_pid")
  sleep "$seconds"
  t1=$(date +%s.%N); c1=$(cpu_ticks "$game_pid")
  awk -v c="$((c1 - c0))" -v hz="$hz" -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", c / hz / (b - a) }'
}

# The window point over the centre of a node the simulator shows on a
# screen: $1 the size, $2 what to find (play, chapter), then the simulator's
# steps that lead to the screen.
window_point() {
  local size="$1" what="$2"
  shift 2
  "$sim" --launch --size "$size" "$@" --dump 2>/dev/null | python3 -c '
import json, sys
size, what = sys.argv[1], sys.argv[2]
w, h = (int(v) for v in size.split("x"))
try:
    nodes = json.load(sys.stdin)["nodes"]
    if what == "play":
        box = next(n["box"] for n in nodes if n["name"] == "btPlay")
        x, y = box[0] + box[2] / 2, box[1] + box[3] / 2
    else:  # the first chapter: the topmost item of the scroll view
        items = [n["box"] for n in nodes if n["depth"] == 4 and n["name"] == "root"]
        x, y = max(items, key=lambda b: b[1])[:2]
except (ValueError, KeyError, StopIteration):
    sys.exit("desktop_still.sh: the simulator shows no %s to click (are the assets built?)" % what)
scale = w / 480.0  # the fit rule keeps the design 480 wide on tall frames
print(int(round(x * scale)), int(round(h - y * scale)))' "$size" "$what"
}

click() {
  local wid
  wid=$(xdotool search --name '^Velmora$' | head -1)
  xdotool mousemove --window "$wid" "$1" "$2" click 1 >/dev/null 2>&1
}

start_game() {
  local log="$1"
  shift
  "${pin[@]}" "$exe" --stats "$@" 2>"$log" >/dev/null &
  game_pid=$!
  wait_first_frame "$log" || { echo "desktop_still.sh: the game did not start:" >&2; tail -3 "$log" >&2; exit 1; }
}

stop_game() {
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

echo "still screens, CPU cores over ${seconds} s each${cores:+ (pinned to cores $cores)}:"
for size in $sizes; do
  read -r px py < <(window_point "$size" play --advance 2)
  read -r cx cy < <(window_point "$size" chapter --advance 2 --press btPlay --advance 1)

  start_game "$work/menu-$size.log" --size "$size" --data-dir "$work/data-menu-$size"
  sleep 4  # the loading screen, then the menu
  menu=$(measure_cpu)
  click "$px" "$py"
  sleep 3
  chapters=$(measure_cpu)
  click "$cx" "$cy"
  sleep 3
  levels=$(measure_cpu)
  stop_game

  start_game "$work/board-$size.log" --size "$size" --data-dir "$work/data-board-$size" --level 35
  sleep 6  # the target intro comes and goes
  board=$(measure_cpu)
  xdotool key Escape >/dev/null 2>&1
  sleep 3
  dialog=$(measure_cpu)
  stop_game

  printf "  %-9s menu %s  chapter list %s  level page %s  board %s  pause dialog %s\n" \
    "$size" "$menu" "$chapters" "$levels" "$board" "$dialog"
done

# Launch to the first presented frame, each start with a fresh data folder.
times=()
for i in $(seq "$runs"); do
  log="$work/cold-$i.log"
  t0=$(date +%s.%N)
  "${pin[@]}" "$exe" --stats --size 480x800 --data-dir "$work/data-cold-$i" 2>"$log" >/dev/null &
  game_pid=$!
  for _ in $(seq 300); do
    grep -q '^stats: first frame presented' "$log" 2>/dev/null && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.02
  done
  at=$(sed -n 's/^stats: first frame presented at \([0-9.]*\) s$/\1/p' "$log" | head -1)
  [ -n "$at" ] && times+=("$(awk -v a="$t0" -v b="$at" 'BEGIN { printf "%.1f", (b - a) * 1000 }')")
  stop_game
  sleep 0.3
done
printf '%s\n' "${times[@]+"${times[@]}"}" | { grep . || true; } | sort -n | awk -v n="${#times[@]}" -v runs="$runs" '
  { v[NR] = $1 }
  END {
    if (!NR) { print "cold start: the program does not report its first frame"; exit }
    printf "cold start to the first presented frame, %d of %d runs: median %.1f ms, min %.1f ms, max %.1f ms\n",
      NR, runs, (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[1], v[NR]
  }'
exit 0
