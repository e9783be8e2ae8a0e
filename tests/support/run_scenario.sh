#!/usr/bin/env bash
# Runs one scenario headless on a fresh data directory. A line "# args: ..." in the scenario adds
# command-line options (@SOURCE@ in them stands for the source tree); "# window" runs it in a
# window under Xvfb instead (skipped without Xvfb).
set -euo pipefail
exe="$1"
scn="$2"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
extra=()
if line="$(grep -m1 '^# args:' "$scn")"; then
    line="${line//@SOURCE@/$source_dir}"
    read -r -a extra <<<"${line#\# args:}"
fi
if grep -q '^# window' "$scn"; then
    if ! command -v xvfb-run >/dev/null; then
        echo "xvfb-run missing: window scenario skipped"
        exit 77
    fi
    cd "$data"
    exec xvfb-run -a -s "-screen 0 1280x720x24" "$exe" --data-dir "$data" --script "$scn" "${extra[@]}"
fi
cd "$data"
exec "$exe" --headless --data-dir "$data" --script "$scn" "${extra[@]}"
