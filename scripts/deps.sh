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
  # docs/screenshots.sh builds its contact sheets with PIL.
  python3-pil
  # The browser build packs its large flat pictures as 8-bit palette PNGs.
  pngquant
  # The browser build and its test: emscripten (which needs node-acorn),
  # apt-get source's unpacker, tclsh for SQLite's one-file source, Chromium.
  emscripten node-acorn dpkg-dev tcl chromium
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

# Debian's emscripten finds acorn through NODE_PATH; a compiler that cannot
# build a trivial program is reported here rather than deep in a build.
check_emcc() {
  command -v emcc >/dev/null || return 0
  local dir
  dir=$(mktemp -d)
  echo 'int main(void) { return 0; }' >"$dir/t.c"
  if ! NODE_PATH=${NODE_PATH:-/usr/share/nodejs} emcc "$dir/t.c" -o "$dir/t.js" >"$dir/log" 2>&1; then
    echo "deps: emcc cannot build a trivial program (NODE_PATH=${NODE_PATH:-/usr/share/nodejs}):" >&2
    tail -5 "$dir/log" >&2
    rm -rf "$dir"
    return 1
  fi
  rm -rf "$dir"
}

if [ ${#missing[@]} -eq 0 ]; then
  check_emcc
  exit 0
fi

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
check_emcc
