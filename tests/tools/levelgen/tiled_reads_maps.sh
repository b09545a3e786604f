#!/usr/bin/env bash
# Every committed level map must load in Tiled itself: its command-line
# renderer reads maps with the editor's own library and fails on what the
# editor would refuse. Exits 77 (skipped) where Tiled is not installed.
set -u
maps_dir=$1
command -v tmxrasterizer >/dev/null || { echo "tmxrasterizer not found (package tiled)"; exit 77; }
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
count=0 failed=0
for map in "$maps_dir"/Lev*.tmx; do
    count=$((count + 1))
    if ! tmxrasterizer "$map" "$out/map.png" >"$out/log" 2>&1; then
        echo "Tiled cannot read $(basename "$map"):"
        grep -v QStandardPaths "$out/log"
        failed=$((failed + 1))
    fi
done
echo "$count maps read by Tiled, $failed refused"
[ "$count" -eq 352 ] && [ "$failed" -eq 0 ]
