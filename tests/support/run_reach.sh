#!/usr/bin/env bash
# Wins one level with one input at one screen size, headless on a fresh data directory: the
# input drives the solution path and shifts the lever into P through that input alone, and the
# completion must open the next level. One row of tests/reach/levels_by_input.txt.
#   run_reach.sh EXE LEVEL VEHICLE INPUT WIDTHxHEIGHT
set -euo pipefail
exe="$1" level="$2" vehicle="$3" input="$4" size="$5"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
scn="$data/reach.scn"
{
    echo "frames 3"
    echo "expect-scene InGame"
    case "$input" in
    touch | mouse)
        # The pilot taps the lever into D and P itself.
        echo "$input-autopilot"
        ;;
    wheel)
        # Fingers on the pedals and round the steering wheel.
        echo "steering-mode 2"
        echo "touch-autopilot"
        ;;
    keys)
        echo "keys-autopilot"
        echo "key F"
        echo "wait 0.5"
        echo "key P"
        ;;
    pad)
        echo "pad-autopilot"
        echo "pad Up"
        echo "wait 0.5"
        echo "pad Y"
        ;;
    *)
        echo "run_reach.sh: inputs are touch, wheel, mouse, keys and pad, not \"$input\"" >&2
        exit 2
        ;;
    esac
    echo "wait 4.3"
    echo "expect-pref IsLevelUnlock$((level + 1))OfMode1 true"
} >"$scn"
cd "$data"
exec "$exe" --headless --data-dir "$data" --script "$scn" --level "$level" --vehicle "$vehicle" \
    --car-mode 1 --ad-consent not-required --window-size "$size"
