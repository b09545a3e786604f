#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments
# go to the game (for example --size 720x1280 or --level 35).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"

game=build/default/platform/sdl/velmora
if [ ! -x "$game" ]; then
  echo "Built the engine and tools; the desktop game (platform/sdl) is not part of this build yet."
  exit 0
fi
exec "$game" "$@"
