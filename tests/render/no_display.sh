#!/usr/bin/env bash
# Without a display the game says so in one line, suggests --headless and exits with status 1.
set -uo pipefail
exe="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$exe" --data-dir "$data" --frames 5 2>&1 >/dev/null)"
status=$?
if [[ $status -ne 1 ]]; then
    echo "exit status $status, not 1"
    exit 1
fi
if [[ "$(printf '%s\n' "$out" | grep -c .)" -ne 1 || "$out" != *"--headless"* ]]; then
    echo "not one line naming --headless: $out"
    exit 1
fi
echo "ok: $out"
