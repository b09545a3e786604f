#!/usr/bin/env bash
# Set-up of every level (velmora-sim --all) with FileUtils answering from
# folder listings (after) and asking the file system for every candidate
# path (before, --no-folder-listings): wall, user and system time, medians
# of alternating rounds, and the ratio.
#
#   bench/level_setup.sh [--sim PATH] [--rounds N]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
sim="$root/build/default/tools/sim/velmora-sim"
rounds=7
while [ $# -gt 0 ]; do
  case "$1" in
    --sim) sim="$2"; shift 2 ;;
    --rounds) rounds="$2"; shift 2 ;;
    *) echo "level_setup.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -x "$sim" ] || { echo "level_setup.sh: no velmora-sim at $sim (build it first)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "level_setup.sh: needs /usr/bin/time (package time)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$sim" --all >"$work/after.json" 2>/dev/null  # warm the page cache
for _ in $(seq "$rounds"); do
  /usr/bin/time -a -o "$work/before.t" -f "%e %U %S" "$sim" --all --no-folder-listings >"$work/before.json" 2>/dev/null
  /usr/bin/time -a -o "$work/after.t" -f "%e %U %S" "$sim" --all >"$work/after.json" 2>/dev/null
done
cmp -s "$work/before.json" "$work/after.json" || { echo "level_setup.sh: the two runs dumped different states" >&2; exit 1; }

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for run in before after; do
  for col in 1 2 3; do
    awk -v c="$col" '{ print $c }' "$work/$run.t" | median >"$work/$run.$col"
  done
done
levels=$(wc -l <"$work/after.json")
printf 'velmora-sim --all (%s levels), medians of %s rounds\n' "$levels" "$rounds"
for run in before after; do
  printf '  %-6s wall %s s  user %s s  system %s s\n' "$run" "$(cat "$work/$run.1")" "$(cat "$work/$run.2")" \
    "$(cat "$work/$run.3")"
done
awk -v b="$(cat "$work/before.1")" -v a="$(cat "$work/after.1")" -v bs="$(cat "$work/before.3")" \
  -v as="$(cat "$work/after.3")" \
  'BEGIN { printf "  after/before: wall %.2f, system %.2f\n", a / b, (bs > 0 ? as / bs : 0) }'
