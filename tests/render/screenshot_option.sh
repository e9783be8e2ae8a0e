#!/usr/bin/env bash
# trailpark --level 1 --seconds 2 --screenshot FILE writes a PNG of the window at the end of
# the run (under Xvfb; skipped without it).
set -euo pipefail
exe="$1"
command -v xvfb-run >/dev/null || { echo "xvfb-run missing"; exit 77; }
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
xvfb-run -a -s "-screen 0 1280x720x24" "$exe" --data-dir "$data" --level 1 --seconds 2 \
    --fixed-step --mute --ad-consent not-required --screenshot "$data/shot.png"
[[ -s "$data/shot.png" ]] || { echo "no picture written"; exit 1; }
# A PNG signature, and the window's size in its header.
[[ "$(head -c 8 "$data/shot.png" | od -An -tx1 | tr -d ' \n')" == "89504e470d0a1a0a" ]] ||
    { echo "not a PNG"; exit 1; }
size="$(od -An -tu1 -j16 -N8 "$data/shot.png" | tr -s ' ')"
[[ "$size" == " 0 0 5 0 0 0 2 208" ]] || { echo "not 1280 x 720: $size"; exit 1; }
[[ "$(stat -c %s "$data/shot.png")" -gt 20000 ]] || { echo "picture too small to show a level"; exit 1; }
echo ok
