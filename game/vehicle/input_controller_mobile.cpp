/*
 * Passes the touch drag to the RotationController found on waking; with none there, the drag is
 * still read but goes nowhere.
 */
#include "game/vehicle/input_controller_mobile.h"

#include "engine/core/time.h"
#include "game/vehicle/rotation_controller.h"

namespace game {

void InputControllerMobile::Awake() {
    RController = GetComponent<RotationController>();
}

void InputControllerMobile::Start() {
    engine::Time::SetTargetFrameRate(60);
}

void InputControllerMobile::Update() {
    const engine::Vec2 d = touchAim.OnDragDirection(true);
    // Only y changes sign: at the default 0.05 a drag of (20, 10) becomes (1, -0.5).
    if (RotationController* r = RController.Get())
        r->mouseDirection = {d.x * TouchSensMult, -d.y * TouchSensMult};
}

void InputControllerMobile::OnDisable() {
    touchAim.Forget();
}

}  // namespace game
