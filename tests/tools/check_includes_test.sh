#!/usr/bin/env bash
# The include-order check on small trees: each case is one file with one include, and whether
# the check must refuse it (naming the file, the line and the include) or let it pass.
#   check_includes_test.sh CHECK_SCRIPT
set -uo pipefail
check="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# file | include | expected: "ok" or "refused"
cases='
app/main.cpp|game/play/game_manager.h|ok
game/play/a.cpp|content/level_loader.h|ok
content/a.cpp|sdk/drive/car.h|ok
sdk/drive/a.cpp|engine/core/object.h|ok
engine/core/a.cpp|sdk/drive/car.h|refused
engine/render/a.cpp|game/menu/menu.h|refused
engine/core/a.h|app/parse.h|refused
sdk/adnet/a.cpp|game/ads/ad_controller.h|refused
sdk/adnet/a.cpp|content/catalogue.h|refused
content/a.cpp|game/progress/game_data.h|refused
game/ads/a.cpp|app/options.h|refused
game/scenes/a.cpp|game/menu/menu.h|ok
game/menu/a.cpp|game/popup/pop_up_manager.h|ok
game/play/a.cpp|game/level/level_controller.h|ok
game/vehicle/a.cpp|game/level/click_sound.h|ok
game/level/a.cpp|game/progress/game_data.h|ok
game/menu/a.cpp|game/menu/menu.h|ok
game/level/a.cpp|game/play/game_manager.h|refused
game/popup/a.cpp|game/menu/menu.h|refused
game/ads/a.cpp|game/play/game_manager.h|refused
game/menu/a.cpp|game/play/game_manager.h|refused
game/play/a.cpp|game/menu/menu.h|refused
game/ride/a.cpp|game/vehicle/car.h|refused
game/progress/a.cpp|game/scenes/scene.h|refused
game/level/a.cpp|../play/game_manager.h|refused
game/level/a.cpp|./hit_detector.h|ok
game/kit/a.cpp|engine/core/object.h|ok
game/popup/a.cpp|game/kit/widget_kit.h|ok
game/level/a.cpp|game/kit/model_parts.h|ok
game/kit/a.cpp|game/progress/game_data.h|refused
game/kit/a.cpp|game/level/level_controller.h|refused
game/extra/a.cpp|engine/core/object.h|refused
game/a.cpp|engine/core/object.h|refused
engine/core/a.cpp|gtest/gtest.h|ok
engine/core/a.cpp|<game/menu/menu.h>|refused
game/level/a.cpp|<engine/core/object.h>|ok
game/level/a.cpp|<vector>|ok
engine/tween/a.cpp|engine/core/object.h|ok
engine/ui/a.cpp|engine/physics/object_tap.h|ok
engine/ui/a.cpp|engine/input/input.h|ok
engine/render/a.cpp|engine/ui/color.h|ok
engine/render/a.cpp|engine/physics/rigidbody.h|ok
engine/platform/a.cpp|engine/render/gl_api.h|ok
engine/platform/a.cpp|engine/audio/audio.h|ok
engine/core/a.cpp|engine/render/renderer.h|refused
engine/core/a.cpp|engine/tween/tween.h|refused
engine/physics/a.cpp|engine/ui/screen.h|refused
engine/physics/a.cpp|../ui/screen.h|refused
engine/input/a.cpp|engine/audio/audio.h|refused
engine/ui/a.cpp|engine/render/renderer.h|refused
engine/render/a.cpp|engine/platform/sdl_window.h|refused
engine/extra/a.cpp|engine/core/object.h|refused
engine/a.cpp|engine/core/object.h|refused
'

failures=0
while IFS='|' read -r file include expected; do
    [[ -z "$file" ]] && continue
    tree="$work/tree"
    rm -rf "$tree"
    mkdir -p "$tree"/{app,game,content,sdk,engine} "$tree/$(dirname "$file")"
    if [[ "$include" == \<* ]]; then
        printf '#include <vector>\n#include %s\n' "$include" >"$tree/$file"
    else
        printf '#include <vector>\n#include "%s"\n' "$include" >"$tree/$file"
    fi
    out="$(bash "$check" "$tree")"
    rc=$?
    if [[ "$expected" == ok && $rc -ne 0 ]]; then
        echo "FAIL: $file including $include was refused: $out"
        failures=$((failures + 1))
    elif [[ "$expected" == refused && ($rc -eq 0 || "$out" != *"$file"*) ]]; then
        echo "FAIL: $file including $include was not refused by name (rc $rc): $out"
        failures=$((failures + 1))
    elif [[ "$expected" == refused && "$file" != game/a.cpp && "$file" != engine/a.cpp &&
        "$file" != game/extra/* && "$file" != engine/extra/* &&
        "$out" != *"$file:2: includes \"${include//[<>]/}\""* ]]; then
        echo "FAIL: the refusal of $file does not name the line and the include: $out"
        failures=$((failures + 1))
    fi
done <<<"$cases"

# Tests may include anything; only the source layers are checked.
rm -rf "$work/tree" && mkdir -p "$work/tree"/{app,game,content,sdk,engine,tests/engine}
printf '#include "game/play/game_manager.h"\n' >"$work/tree/tests/engine/a_test.cpp"
bash "$check" "$work/tree" >/dev/null || {
    echo "FAIL: a test's include was refused"
    failures=$((failures + 1))
}

[[ $failures -eq 0 ]] && echo "include order check: all cases pass"
exit $((failures > 0))
