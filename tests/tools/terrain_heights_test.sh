#!/usr/bin/env bash
# The level tools' heights (tools/level_terrain.py) are the game's: at points all over each test
# level with relief, within a millimetre.
#     terrain_heights_test.sh LEVEL_FIGURES SOURCE_DIR
set -euo pipefail
figures="$1"
src="$2"
points=()
for x in -57 -41.3 -20 -3.7 0 6.1 12 25.5 33 48; do
    for z in -25 -3 0 14.2 40 61.7 88 103 120.4 140 146 151 170; do
        points+=("$x" "$z")
    done
done
status=0
for level in 1 2; do
    file="$src/tests/levels/level_0$level.json"
    game="$("$figures" --levels "$src/tests/levels" --heights "$level" "${points[@]}")"
    tools="$(python3 "$src/tools/level_terrain.py" "$file" "${points[@]}")"
    if ! paste <(echo "$game") <(echo "$tools") | awk -v level="$level" '
        { d = $3 - $6; if (d < 0) d = -d
          if ($1 != $4 || $2 != $5 || d > 0.001) {
              printf "level %s at (%s, %s): the game has %s, the tools %s\n", level, $1, $2, $3, $6
              bad = 1 } }
        END { exit bad }'; then
        status=1
    fi
done
exit $status
