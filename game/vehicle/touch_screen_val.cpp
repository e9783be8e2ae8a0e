/*
 * Measures a held pointer's drag from an anchor that the first held reading sets.
 */
#include "game/vehicle/touch_screen_val.h"

#include "engine/input/input.h"
#include "engine/ui/screen.h"

namespace game {

namespace {

// The engine's input has its origin at the bottom-left; the drag reader's at the top-left.
engine::Vec2 PointerFromTop() {
    const engine::Vec2 p = engine::Input::MousePosition();
    const float height = static_cast<float>(engine::Screen::Height());
    return {p.x, height - p.y};
}

}  // namespace

engine::Vec2 TouchScreenVal::OnDragDirection(bool fixdrag) {
    engine::Vec2 result{0, 0};
    const bool held = engine::Input::GetMouseButton(0);
    // Here following_ still tells of the previous reading, so it may be updated only after this
    // test.
    if (engine::Input::GetMouseButtonDown(0) || (held && !following_)) {
        const engine::Vec2 p = PointerFromTop();
        controllerPositionNext = p;
        controllerPositionTemp = p;
    }
    following_ = held;
    if (held) {
        const engine::Vec2 p = PointerFromTop();
        controllerPositionNext = p;
        result = p - controllerPositionTemp;
        // Anchor at x 100, pointer at 140: the result is 40 and the anchor moves to 120; a pointer
        // resting there then gives 20, then 10.
        if (fixdrag) controllerPositionTemp += result * 0.5f;
    }
    return result;
}

}  // namespace game
