#!/usr/bin/env bash
# trailpark --draw-every N: while a scenario waits, the window draws one frame in N, yet the game
# runs every frame (the level's clock shows the whole wait) and a check still sees the level.
# Under Xvfb; skipped without it.
set -euo pipefail
exe="$1"
command -v xvfb-run >/dev/null || { echo "xvfb-run missing"; exit 77; }
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
printf 'wait 2.5\nexpect-text TimerText 2:57\ncapture level\nexpect-picture level not-blank\n' \
    >"$data/wait.scn"
out="$(cd "$data" && xvfb-run -a -s "-screen 0 1280x720x24" "$exe" --data-dir "$data" \
    --script "$data/wait.scn" --level 1 --fixed-step --mute --ad-consent not-required \
    --report-timing --draw-every 10)" || { echo "the scenario failed: $out"; exit 1; }
# 150 frames of waiting at 60 a second: 15 of them drawn, and the frames around the wait.
drawn="$(sed -nE 's/^([0-9]+) frames in .*/\1/p' <<<"$out")"
[[ -n "$drawn" ]] || { echo "no frame count reported: $out"; exit 1; }
((drawn >= 10 && drawn <= 25)) || { echo "$drawn frames drawn, not about 15"; exit 1; }
echo "ok: $drawn frames drawn"
