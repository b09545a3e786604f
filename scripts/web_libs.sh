#!/usr/bin/env bash
# Builds the C libraries the browser build links (zlib, libpng, libjpeg-turbo,
# SQLite, pugixml, SDL2) with emscripten from Debian's source packages, since
# emscripten's own "ports" download at build time. Each library is built once
# per source version and emscripten version into
#   ${VELMORA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora-web}/<emcc>/<package>-<version>/
# and the prefixes are gathered under .../<emcc>/current-<hash>/. Prints that
# prefix (include/, lib/) as its last line.
#
# Sources come from a private deb-src list built from the system's own
# sources; nothing in /etc/apt changes and no root is needed.
set -euo pipefail

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${VELMORA_WEB_JOBS:-$(nproc)}
cache=${VELMORA_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/velmora-web}
emver=$(emcc -dumpversion)
root="$cache/emcc-$emver"
apt_dir="$cache/apt"
mkdir -p "$root" "$apt_dir/lists/partial" "$apt_dir/parts" "$apt_dir/archives/partial" "$cache/src"

say() { echo "web_libs: $*" >&2; }

# The source packages, in build order (later ones find earlier ones).
PACKAGES=(zlib libpng1.6 libjpeg-turbo sqlite3 pugixml libsdl2)
# Raised when a package's recipe below changes, so its cached build is redone.
declare -A RECIPE=([zlib]=1 [libpng1.6]=1 [libjpeg-turbo]=3 [sqlite3]=2 [pugixml]=1 [libsdl2]=1)

apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/none.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir" -o "Debug::NoLocking=1"
  -o "APT::Sandbox::User=$(id -un)")

private_lists() {
  : >"$apt_dir/none.list"
  rm -f "$apt_dir/parts"/*
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/parts/$(basename "$f")"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -nE 's/^deb (.*)/deb-src \1/p' /etc/apt/sources.list >"$apt_dir/parts/main.list"
  fi
}

# The source version apt offers now; the lists are refreshed at most daily.
lists_fresh=""
source_version() {
  local pkg=$1
  if [ -z "$lists_fresh" ]; then
    lists_fresh=1
    if [ -z "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mmin -1440 2>/dev/null | head -1)" ]; then
      private_lists
      apt-get "${apt_opts[@]}" update -qq >/dev/null 2>&1 || say "cannot refresh the source lists; using what is cached"
    fi
  fi
  apt-cache "${apt_opts[@]}" showsrc "$pkg" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1
}

# The newest build already in the cache (when apt cannot be asked).
cached_version() {
  local d
  d=$(find "$root" -maxdepth 1 -type d -name "$1-*-r${RECIPE[$1]}" -exec test -f '{}/.done' ';' -print 2>/dev/null |
    sort -V | tail -1)
  [ -n "$d" ] && basename "$d" | sed -e "s/^$1-//" -e "s/-r${RECIPE[$1]}\$//" -e 's/_/:/'

}

unpack() {
  local pkg=$1 version=$2 work=$3
  local plain=${version#*:}
  (cd "$cache/src" && { ls "${pkg}_${plain}".dsc >/dev/null 2>&1 ||
    apt-get "${apt_opts[@]}" source --download-only -qq "$pkg=$version" >/dev/null 2>&1; }) || {
    say "cannot fetch the source of $pkg $version"
    return 1
  }
  rm -rf "$work" && mkdir -p "$work"
  local upstream=${plain%-*}
  local tarball
  tarball=$(ls "$cache/src/${pkg}_${upstream}".orig.tar.* | grep -v -- '-www' | head -1)
  tar xf "$tarball" -C "$work" --strip-components=1
}

cmake_build() {
  local src=$1 build=$2 prefix=$3
  shift 3
  emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$deps" -DCMAKE_FIND_ROOT_PATH="$deps" "$@" >"$build.log" 2>&1 &&
    cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 &&
    cmake --install "$build" >>"$build.log" 2>&1 || {
    say "building $(basename "$src") failed; see $build.log"
    tail -20 "$build.log" >&2
    return 1
  }
}

build_one() {
  local pkg=$1 prefix=$2 work=$3
  local src="$work/src" build="$work/build"
  mkdir -p "$prefix"
  # Anything a recipe writes to a relative place lands in the scratch folder.
  cd "$work"
  case "$pkg" in
    zlib)
      # Debian's tree lacks the Windows files its CMake list names: the
      # library is its top-level C files.
      mkdir -p "$build" "$prefix/include" "$prefix/lib"
      local c
      for c in "$src"/*.c; do
        emcc -O2 -c "$c" -o "$build/$(basename "$c" .c).o" -DHAVE_UNISTD_H -DHAVE_STDARG_H
      done
      emar rcs "$prefix/lib/libz.a" "$build"/*.o
      cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
      ;;
    libpng1.6)
      cmake_build "$src" "$build" "$prefix" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DPNG_ARM_NEON=off -DZLIB_ROOT="$deps" -DZLIB_LIBRARY="$deps/lib/libz.a" \
        -DZLIB_INCLUDE_DIR="$deps/include"
      ;;
    libjpeg-turbo)
      # CMake misreads the size of size_t from a wasm object; it is 4.
      cmake_build "$src" "$build" "$prefix" -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
        -DSIZE_T=4 -DHAVE_SIZE_T=TRUE -DUNSIGNED_LONG=4 -DHAVE_UNSIGNED_LONG=TRUE \
        -DCMAKE_INSTALL_LIBDIR="$prefix/lib"
      rm -rf "$prefix/bin" "$prefix/share/man" "$prefix/share/doc"
      ;;
    sqlite3)
      # The one-file amalgamation is made from the tree by its own tool (tclsh).
      mkdir -p "$build" "$prefix/include" "$prefix/lib"
      (cd "$build" && "$src/configure" >"$build.log" 2>&1 && make sqlite3.c >>"$build.log" 2>&1) || {
        say "making the SQLite amalgamation failed; see $build.log"
        return 1
      }
      # No threads in the page; WAL keeps its index in memory (exclusive
      # locking: one page owns its copy of the file), and it is folded into
      # the file every 16 pages, since the page copies the whole folder to
      # IndexedDB after each write.
      emcc -O2 -c "$build/sqlite3.c" -o "$build/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
        -DSQLITE_DEFAULT_LOCKING_MODE=1 -DSQLITE_DEFAULT_WAL_AUTOCHECKPOINT=16 -DSQLITE_OMIT_DEPRECATED >>"$build.log" 2>&1
      emar rcs "$prefix/lib/libsqlite3.a" "$build/sqlite3.o"
      cp "$build/sqlite3.h" "$src/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
        cp "$build/sqlite3.h" "$prefix/include/"
      ;;
    pugixml)
      cmake_build "$src" "$build" "$prefix" -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF \
        -DCMAKE_INSTALL_LIBDIR=lib
      ;;
    libsdl2)
      cmake_build "$src" "$build" "$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF -DSDL_AUDIO=OFF -DSDL_HAPTIC=OFF -DSDL_JOYSTICK=OFF \
        -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_HIDAPI=OFF -DCMAKE_INSTALL_LIBDIR=lib
      ;;
  esac
}

# Every library's prefix, merged into one folder the game's build points at.
deps="$root/deps-work"
rm -rf "$deps" && mkdir -p "$deps/include" "$deps/lib"
key=""
for pkg in "${PACKAGES[@]}"; do
  version=$(source_version "$pkg")
  [ -n "$version" ] || version=$(cached_version "$pkg")
  if [ -z "$version" ]; then
    say "no source version of $pkg is known and none is cached"
    exit 1
  fi
  tag="$pkg-${version//:/_}-r${RECIPE[$pkg]}"
  prefix="$root/$tag"
  if [ ! -f "$prefix/.done" ]; then
    say "building $pkg $version"
    work="$root/work-$pkg"
    unpack "$pkg" "$version" "$work/src"
    rm -rf "$prefix"
    build_one "$pkg" "$prefix" "$work"
    touch "$prefix/.done"
    rm -rf "$work"
  fi
  cp -a "$prefix"/. "$deps"/
  rm -f "$deps/.done"
  key="$key $tag"
done
# The headers that need no compiling come from the host (header-only).
if [ -d /usr/include/nlohmann ]; then
  ln -sfn /usr/include/nlohmann "$deps/include/nlohmann"
  mkdir -p "$deps/share/cmake"
  cp -r /usr/share/cmake/nlohmann_json "$deps/share/cmake/"
fi
final="$root/current-$(echo "$key" | md5sum | cut -c1-12)"
rm -rf "$final" && mv "$deps" "$final"
echo "$final"
