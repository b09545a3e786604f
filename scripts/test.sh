#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: first the normal
# build, then the same suite under AddressSanitizer and UBSan, then the
# browser build played in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
jobs=$(nproc)

for preset in default asan; do
  echo "== ${preset}: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== ${preset}: tests"
  ctest --preset "$preset" -j "$jobs" --timeout 900
done

# The browser build, played in headless Chromium (docs/web.md).
echo "== web: build and play in a headless browser"
site=$(bash scripts/web.sh --build | tail -1)
python3 scripts/web_test.py --site "$site" --sim build/default/tools/sim/velmora-sim \
  --desktop build/default/platform/sdl/velmora
