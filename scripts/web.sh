#!/usr/bin/env bash
# Builds Velmora for the browser and serves it on this machine:
#   bash scripts/web.sh            build, then serve the folder on localhost (Ctrl-C stops)
#   bash scripts/web.sh --build    only build; the folder's path is the last line printed
# VELMORA_WEB_PORT picks the port (default 8080). The first build also builds
# the C libraries from Debian's sources (scripts/web_libs.sh, cached outside
# the clone) and the desktop build's assets, which the page packs.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=serve
case "${1:-}" in
  --build) mode=build ;;
  "") ;;
  *) echo "usage: scripts/web.sh [--build]" >&2; exit 2 ;;
esac

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${VELMORA_WEB_JOBS:-$(nproc)}
{
  bash scripts/deps.sh
  # The pictures, sounds and node files are made by the desktop build's tools.
  cmake --preset default >/dev/null
  cmake --build --preset default -j "$jobs" --target velmora_assets
} >&2

# The page packs a staged copy of those assets with its large flat pictures as
# palette PNGs (only pictures changed since the last build are re-encoded).
assets="$PWD/build/web/staged-assets"
python3 scripts/web_assets.py build/default/assets "$assets" --jobs "$jobs" >&2

deps=$(VELMORA_WEB_JOBS=$jobs bash scripts/web_libs.sh | tail -1)
build=build/web
key="$deps $assets"
if [ ! -f "$build/build.ninja" ] || [ "$(cat "$build/.deps" 2>/dev/null)" != "$key" ]; then
  emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_WEB=ON -DVELMORA_BENCH=OFF \
    -DCMAKE_PREFIX_PATH="$deps" -DCMAKE_FIND_ROOT_PATH="$deps" \
    -DVELMORA_WEB_ASSETS="$assets" >&2
  echo "$key" >"$build/.deps"
fi
cmake --build "$build" -j "$jobs" >&2
site="$PWD/$build/site"

if [ "$mode" = build ]; then
  echo "$site"
  exit 0
fi
port=${VELMORA_WEB_PORT:-8080}
echo "Velmora is served at http://127.0.0.1:$port/ (add ?bridge=simulated for the simulated Java side)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
