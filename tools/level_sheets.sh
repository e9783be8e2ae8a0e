#!/usr/bin/env bash
# Two contact sheets of the levels: the start of every level as the window shows it, and every
# level's plan from above (tools/level_plan.py), tiled in level order:
#   tools/level_sheets.sh [OUTDIR] [LEVELS_DIR]   (default /tmp: level_starts.png, level_plans.png)
# The starts come from the game under Xvfb (its --screenshot option, four seconds in).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-/tmp}")"
levels="$(realpath -m "${2:-$root/content/levels}")"
exe="${TRAILPARK:-$root/build/release/app/trailpark}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
mapfile -t numbers < <(ls "$levels" | sed -n 's/^level_0*\([0-9][0-9]*\)\.json$/\1/p' | sort -n)
shoot() {
    local n="$1"
    mkdir -p "$work/data$n"
    xvfb-run -a -s "-screen 0 1280x720x24" "$exe" --levels "$levels" --level "$n" \
        --data-dir "$work/data$n" --ad-consent not-required --mute --seconds 4 \
        --screenshot "$work/start$n.png" >/dev/null 2>&1 || echo "level $n: no picture" >&2
}
for n in "${numbers[@]}"; do
    shoot "$n" &
    while [[ $(jobs -rp | wc -l) -ge 3 ]]; do wait -n; done
    python3 "$root/tools/level_plan.py" "$levels/$(printf 'level_%02d.json' "$n")" \
        "$work/plan$n.png" 1.5 >/dev/null
done
wait
starts=() plans=()
for n in "${numbers[@]}"; do starts+=("$work/start$n.png"); plans+=("$work/plan$n.png"); done
python3 "$root/tools/level_sheet.py" "$out/level_starts.png" 384 216 5 "${starts[@]}"
python3 "$root/tools/level_sheet.py" "$out/level_plans.png" 300 300 6 "${plans[@]}"
