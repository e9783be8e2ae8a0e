#!/usr/bin/env bash
# Builds the browser build into build/web (index.html, trailpark.js, .wasm, .data) with
# Debian's emscripten; the libraries it links come from tools/web/build_deps.sh's cache.
#   tools/web/build.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-$root/build/web}"
export EMSDK_PYTHON=/usr/bin/python3 NODE_PATH=/usr/share/nodejs
jobs="${TRAILPARK_JOBS:-$(nproc 2>/dev/null || echo 2)}"
[[ "$jobs" -gt 8 ]] && jobs=8

prefix="$("$root/tools/web/build_deps.sh")"
mkdir -p "$out"
emcmake cmake -S "$root" -B "$out/obj" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTRAILPARK_WEB_PREFIX="$prefix" -DTRAILPARK_WEB_SITE="$out" >"$out/configure.log" 2>&1 || {
    cat "$out/configure.log" >&2
    exit 1
}
cmake --build "$out/obj" -j "$jobs"
