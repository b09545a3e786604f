#!/usr/bin/env bash
# Retakes the pictures of the running game in docs/: the loading screen and
# the main menu from the desktop game's off-screen mode, the rest from
# velmora-sim after real steps (both draw with the desktop's software
# renderer at 480x800). Needs a build (cmake --build --preset default) and jq.
#
#   docs/screenshots.sh [BUILD_DIR]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/default}"
game="$build/platform/sdl/velmora"
sim="$build/tools/sim/velmora-sim"
docs="$root/docs"
for exe in "$game" "$sim"; do
  [ -x "$exe" ] || { echo "screenshots.sh: no $exe (build first)" >&2; exit 1; }
done
command -v jq >/dev/null || { echo "screenshots.sh: jq is missing (bash scripts/deps.sh)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
quiet() { "$@" 2>/dev/null; }

# Start-up as on a phone, each on a store of its own.
quiet "$game" --data-dir "$work/loading" --screenshot "$docs/loading.png" --after 0.5
quiet "$game" --data-dir "$work/menu" --screenshot "$docs/main-menu.png" --after 2

# Level 1 played to its end: the bot's target policy wins it (and the store
# keeps the progress for the menus below); the first legal chain every move
# loses it. The dialog pops in for 2 s. (--autoplay always dumps too.)
progress="$work/progress.db"
quiet "$sim" --level 1 --seed 1 --store "$progress" --autoplay --policy target --advance 2 \
  --screenshot "$docs/won-dialog.png" >/dev/null
quiet "$sim" --level 1 --seed 1 --autoplay --advance 2 --screenshot "$docs/failed-dialog.png" >/dev/null

# The back key pauses a level; the simulated Java side offers the gift on levels above 3.
quiet "$sim" --level 5 --seed 1 --key back --advance 1 --screenshot "$docs/pause-dialog.png"
quiet "$sim" --level 5 --seed 1 --bridge simulated --screenshot "$docs/gift-dialog.png"

# The menus after that win: the main menu's play button, then chapter 1's
# button as the chapter list's node dump places it.
to_chapters=(--launch --store "$progress" --advance 2 --press btPlay --advance 0.1)
quiet "$sim" "${to_chapters[@]}" --screenshot "$docs/chapter-list.png"
chapter=$(quiet "$sim" "${to_chapters[@]}" --dump |
  jq -r '[.nodes[] | select(.name == "btClick" and .tag == 1)][0].box | "\(.[0] + .[2] / 2),\(.[1] + .[3] / 2)"')
quiet "$sim" "${to_chapters[@]}" --tap "$chapter" --advance 0.1 --screenshot "$docs/level-page.png"

echo "screenshots.sh: loading, main-menu, won-dialog, failed-dialog, pause-dialog, gift-dialog," \
  "chapter-list and level-page written to $docs"
