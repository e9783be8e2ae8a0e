#!/usr/bin/env bash
# Builds the browser build's libraries (SDL2, SDL2_mixer, Bullet, SQLite) with Debian's
# emscripten from their Debian source packages, into a cache outside the tree keyed by the
# source versions, and prints the install prefix. A second run with the same versions only
# prints it. Nothing is downloaded but Debian's source packages.
set -euo pipefail
export EMSDK_PYTHON=/usr/bin/python3 NODE_PATH=/usr/share/nodejs
jobs="${TRAILPARK_JOBS:-$(nproc 2>/dev/null || echo 2)}"
[[ "$jobs" -gt 8 ]] && jobs=8

src_version() { # the newest version of a Debian source package apt knows of
    apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1
}

packages=(libsdl2 libsdl2-mixer bullet sqlite3)
key="emscripten-$(dpkg-query -W -f='${Version}' emscripten)"
for p in "${packages[@]}"; do
    v="$(src_version "$p")"
    [[ -n "$v" ]] || { echo "build_deps: apt has no source package $p (is the deb-src list there?)" >&2; exit 1; }
    key+="_${p}-${v}"
done
key="${key//[^A-Za-z0-9._+-]/_}"
cache="${TRAILPARK_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/trailpark-web}/$key"
prefix="$cache/prefix"
if [[ -f "$cache/done" ]]; then
    echo "$prefix"
    exit 0
fi

start=$SECONDS
# A run that stopped part-way keeps the fetched sources and builds the rest again.
rm -rf "$prefix" "$cache"/b-* && mkdir -p "$cache/src" "$prefix"
log="$cache/build.log"
: >"$log"
trap 'echo "build_deps: a step failed; its output is in $log" >&2' ERR
cd "$cache/src"
if [[ ! -f fetched ]]; then
    rm -rf ./*
    for p in "${packages[@]}"; do
        apt-get source -qq --only-source "$p" >>"$log" 2>&1 || {
            echo "build_deps: apt-get source $p failed (see $log)" >&2
            exit 1
        }
    done
    touch fetched
fi
srcdir() { find "$cache/src" -maxdepth 1 -mindepth 1 -type d -name "$1" | head -1; }

cmake_dep() { # source dir, build dir, cmake args...
    local s="$1" b="$2"
    shift 2
    emcmake cmake -S "$s" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >>"$log" 2>&1
    cmake --build "$b" -j "$jobs" >>"$log" 2>&1
    cmake --install "$b" >>"$log" 2>&1
}

step() { echo "build_deps: $1 ($((SECONDS - start)) s)" >&2; }

step "SDL2"
cmake_dep "$(srcdir 'libsdl2-[0-9]*')" "$cache/b-sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON \
    -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF

step "SDL2_mixer"
cmake_dep "$(srcdir 'libsdl2-mixer-[0-9]*')" "$cache/b-mixer" -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_INSTALL=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"

step "Bullet"
cmake_dep "$(srcdir 'bullet-[0-9]*')" "$cache/b-bullet" -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_DOUBLE_PRECISION=OFF

step "SQLite"
sq="$(srcdir 'sqlite3-[0-9]*')"
# The amalgamation (sqlite3.c) is made on this machine with tclsh, then compiled for the browser.
(cd "$sq" && ./configure >>"$log" 2>&1 && make -j "$jobs" sqlite3.c >>"$log" 2>&1)
mkdir -p "$cache/b-sqlite" "$prefix/include" "$prefix/lib"
emcc -O2 -c "$sq/sqlite3.c" -o "$cache/b-sqlite/sqlite3.o" -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 >>"$log" 2>&1
emar rcs "$prefix/lib/libsqlite3.a" "$cache/b-sqlite/sqlite3.o"
cp "$sq/sqlite3.h" "$sq/sqlite3ext.h" "$prefix/include/"

# Only the installed libraries are kept: the sources and build trees are large.
rm -rf "$cache/src" "$cache"/b-*
echo "$((SECONDS - start))" >"$cache/seconds"
touch "$cache/done"
step "done"
echo "$prefix"
