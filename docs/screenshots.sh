#!/usr/bin/env bash
# Retakes the contact sheets of the running game in docs/, one a phone size
# ("screens-480x800.png", "screens-720x1280.png", "screens-1080x2340.png"):
# every screen and dialog from real play. The loading screen and the main
# menu come from the desktop game's off-screen mode, the rest from
# velmora-sim after real steps (both draw with the desktop's software
# renderer), and docs/main-menu.png for the README. The single screenshots
# stay in BUILD_DIR/screenshots/WxH/ to be looked at full size. Other sizes may be named; their sheets go there too.
# Needs a build (cmake --build --preset default), jq and PIL (scripts/deps.sh).
#
#   docs/screenshots.sh [BUILD_DIR] [WxH ...]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/default}"
shift || true
sizes=("$@")
committed=(480x800 720x1280 1080x2340)
[ ${#sizes[@]} -gt 0 ] || sizes=("${committed[@]}")
game="$build/platform/sdl/velmora"
sim="$build/tools/sim/velmora-sim"
docs="$root/docs"
for exe in "$game" "$sim"; do
  [ -x "$exe" ] || { echo "screenshots.sh: no $exe (build first)" >&2; exit 1; }
done
command -v jq >/dev/null || { echo "screenshots.sh: jq is missing (bash scripts/deps.sh)" >&2; exit 1; }
# Debian's PIL belongs to the system's Python, which may not be first on PATH.
py=/usr/bin/python3
[ -x "$py" ] || py=python3
"$py" -c 'import PIL' 2>/dev/null || { echo "screenshots.sh: PIL is missing (bash scripts/deps.sh)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
quiet() { "$@" 2>/dev/null; }

# The introducing levels and what they teach, from the table in docs/levels.md
# (the first step of each level).
mapfile -t intros < <(awk -F'|' '/^\| *[0-9]+ \| level[0-9]+_help/ {
    gsub(/^ +| +$/, "", $2); gsub(/^ +| +$/, "", $4);
    if (!seen[$2]++) print $2 "|" $4 }' "$docs/levels.md")

shots() {
  local size="$1" out="$2" tmp="$work/$1"
  mkdir -p "$out" "$tmp"
  rm -f "$out"/*.png
  local g=("$game" --size "$size") s=("$sim" --size "$size")
  tiles=()
  take() { tiles+=("$1=$out/$2.png"); }

  # Start-up as on a phone, each on a store of its own.
  quiet "${g[@]}" --data-dir "$tmp/loading" --screenshot "$out/01-loading.png" --after 0.5
  take "loading" 01-loading
  quiet "${g[@]}" --data-dir "$tmp/menu" --screenshot "$out/02-main-menu.png" --after 2
  take "main menu" 02-main-menu

  # Level 1 won by the bot's target policy, so the menus below show progress.
  local progress="$tmp/progress.db"
  quiet "${s[@]}" --level 1 --seed 1 --store "$progress" --autoplay --policy target --advance 2 \
    --screenshot "$out/20-won.png" >/dev/null
  local to_chapters=(--launch --store "$progress" --advance 2 --press btPlay --advance 0.1)
  quiet "${s[@]}" "${to_chapters[@]}" --screenshot "$out/03-chapter-list.png"
  take "chapter list" 03-chapter-list
  local chapter
  chapter=$(quiet "${s[@]}" "${to_chapters[@]}" --dump |
    jq -r '[.nodes[] | select(.name == "btClick" and .tag == 1)][0].box | "\(.[0] + .[2] / 2),\(.[1] + .[3] / 2)"')
  quiet "${s[@]}" "${to_chapters[@]}" --tap "$chapter" --advance 0.1 --screenshot "$out/04-level-page.png"
  take "level page" 04-level-page

  # Each mechanic's first level with its help picture up.
  local entry level what
  for entry in "${intros[@]}"; do
    level="${entry%%|*}" what="${entry#*|}"
    quiet "${s[@]}" --level "$level" --seed 1 --screenshot "$out/1$(printf %03d "$level")-intro.png"
    take "$level: $what" "1$(printf %03d "$level")-intro"
  done
  # Level 1's second step (belts) shows once the first step's chain is played.
  quiet "${s[@]}" --level 1 --seed 1 --drag "3,2 4,2 5,2" --screenshot "$out/1001-intro2.png"
  take "1: conveyor belts; score 1000" 1001-intro2

  # A chain held with its props' hints and reach, then a prop firing.
  local chain1="1,2 2,2 2,3 2,4 3,3 4,4 5,3 5,4 5,5 6,4 6,3 7,2"
  local chain2="1,5 1,4 2,3 3,4 3,3 2,2 1,2 2,1 2,0 3,0"
  quiet "${s[@]}" --level 5 --seed 1 --drag "$chain1" --drag "$chain2" --hold --screenshot "$out/15-chain-held.png"
  take "chain held, props, hints" 15-chain-held
  quiet "${s[@]}" --level 5 --seed 1 --drag "$chain1" --drag "$chain2" --no-settle --advance 0.5 \
    --screenshot "$out/16-prop-firing.png"
  take "props firing" 16-prop-firing

  # The dialogs: won (taken above), failed (the first legal chain every move
  # loses level 1), rate (the first three-star win), pause (the back key),
  # gift (the simulated Java side offers it above level 3), video (the third
  # failure of a timed level with a video ready).
  take "won" 20-won
  quiet "${s[@]}" --level 1 --seed 1 --autoplay --advance 2 --screenshot "$out/21-failed.png" >/dev/null
  take "failed" 21-failed
  quiet "${s[@]}" --level 10 --seed 2 --autoplay --policy target --advance 2 --screenshot "$out/22-rate.png" \
    --dump | jq -e '[.dialogs[].class] | index("RateLayer")' >/dev/null ||
    echo "screenshots.sh: $size: level 10's win shows no rate dialog" >&2
  take "rate" 22-rate
  quiet "${s[@]}" --level 5 --seed 1 --key back --advance 1 --screenshot "$out/23-pause.png"
  take "pause" 23-pause
  quiet "${s[@]}" --level 5 --seed 1 --bridge simulated --screenshot "$out/24-gift.png"
  take "gift" 24-gift
  quiet "${s[@]}" --level 5 --seed 1 --bridge simulated --press btClickAd --advance 0.5 \
    --screenshot "$out/25-gift-open.png"
  take "gift opened" 25-gift-open
  printf 'hasVideo 1\nvideoOK after 2.5\n' >"$tmp/answers.txt"
  local fail=(--drag 4,4 --advance 75)
  quiet "${s[@]}" --level 10 --seed 3 --bridge-answers "$tmp/answers.txt" "${fail[@]}" --press btRestart \
    --advance 5 "${fail[@]}" --press btRestart --advance 5 "${fail[@]}" --screenshot "$out/26-video.png"
  take "video" 26-video
}

for size in "${sizes[@]}"; do
  out="$build/screenshots/$size"
  shots "$size" "$out"
  sheet="$out/screens-$size.png"
  for c in "${committed[@]}"; do [ "$c" = "$size" ] && sheet="$docs/screens-$size.png"; done
  width=${size%x*}
  # Tiles of 240 pixels across (180 for the tall 1080x2340) keep a sheet to a few MB.
  tile=240
  [ $((${size#*x} * 100 / width)) -gt 200 ] && tile=180
  "$py" "$root/scripts/contact_sheet.py" "$sheet" "Velmora at $size" "$tile" 8 "${tiles[@]}"
  echo "screenshots.sh: $sheet (${#tiles[@]} screens; single ones in $out)"
  # The README shows the main menu at the smallest phone size.
  if [ "$size" = 480x800 ]; then cp "$out/02-main-menu.png" "$docs/main-menu.png"; fi
done
