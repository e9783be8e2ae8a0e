#!/usr/bin/env bash
# Draws every vehicle of the catalogue side by side, with a coin and a star, into one PNG:
#   tools/contact_sheet.sh [OUT.png] [WIDTHxHEIGHT]   (default /tmp/contact_sheet.png, 1600x900)
# The game's "Showcase" scene in a window under Xvfb, written by its --screenshot option.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-/tmp/contact_sheet.png}")"
size="${2:-1600x900}"
exe="${TRAILPARK:-$root/build/release/app/trailpark}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
printf 'wait 3.2\nload-scene Showcase\nwait 1.5\n' >"$data/sheet.scn"
xvfb-run -a -s "-screen 0 ${size}x24" "$exe" --data-dir "$data" --script "$data/sheet.scn" \
    --ad-consent not-required --mute --window-size "$size" --seconds 5.5 --screenshot "$out"
echo "$out"
