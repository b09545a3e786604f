#!/usr/bin/env bash
# Plays level 1 of the desktop game with the mouse under Xvfb, as a person
# would, from a fresh store: closes the tutorial's help pictures, draws its
# steps, then chains it sees on the screen until the level is won, presses
# "Next" on the won dialog and checks that level 2 comes up. Not part of the
# test suite; needs a build, Xvfb, xdotool and python3 (scripts/deps.sh).
#
#   scripts/desktop_play.sh [--exe PATH] [--shots DIR] [--visible]
#
# --shots DIR keeps pictures of the window at each stage; --visible plays on
# the current $DISPLAY instead of a private Xvfb, so the play can be watched.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
exe="$root/build/default/platform/sdl/velmora"
sim="$root/build/default/tools/sim/velmora-sim"
shots=""
visible=0
while [ $# -gt 0 ]; do
  case "$1" in
    --exe) exe="$2"; shift 2 ;;
    --shots) shots="$2"; shift 2 ;;
    --visible) visible=1; shift ;;
    *) echo "desktop_play.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
for tool in xdotool python3; do
  command -v "$tool" >/dev/null || { echo "desktop_play.sh: $tool is missing (bash scripts/deps.sh)" >&2; exit 1; }
done
for program in "$exe" "$sim"; do
  [ -x "$program" ] || { echo "desktop_play.sh: no $program (build it first)" >&2; exit 1; }
done

# shellcheck source=private_xvfb.sh
. "$root/scripts/private_xvfb.sh"
if [ "$visible" = 0 ]; then
  command -v Xvfb >/dev/null || { echo "desktop_play.sh: Xvfb is missing (bash scripts/deps.sh)" >&2; exit 1; }
  start_private_xvfb desktop_play.sh
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

[ -n "$shots" ] && mkdir -p "$shots"
"$exe" --level 1 --data-dir "$work/data" 2>"$work/game.log" >/dev/null &
game_pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^Velmora$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$window" ] || { echo "desktop_play.sh: the game's window did not open:" >&2; tail -3 "$work/game.log" >&2; exit 1; }

status=0
python3 "$root/scripts/desktop_play.py" --window "$window" --sim "$sim" --log "$work/game.log" \
  --store "$work/data/velmora.db" ${shots:+--shots "$shots"} || status=$?
kill -0 "$game_pid" 2>/dev/null || { echo "desktop_play.sh: the game stopped:" >&2; tail -5 "$work/game.log" >&2; status=1; }
exit "$status"
