#!/usr/bin/env bash
# Installs the Debian packages the build, the tools and the tests need.
# Idempotent: says nothing and touches nothing when everything is there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev libjpeg62-turbo-dev zlib1g-dev libsqlite3-dev libmimalloc-dev
  libpugixml-dev nlohmann-json3-dev
  libsdl2-dev libsdl2-mixer-dev
  libcairo2-dev libfreetype-dev fonts-comfortaa
  libmp3lame-dev libvorbis-dev
  tiled
  default-jdk-headless
  xvfb xdotool python3 jq
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
