/*
 * Copies the controller's simulated wheel poses onto the drawn wheels, matched by index, in
 * LateUpdate.
 */
#include "game/vehicle/wheel_visuals.h"

#include "engine/core/object.h"
#include "sdk/drive/vehicle_controller.h"

namespace game {

void WheelVisuals::LateUpdate() {
    const auto* controller = GetComponent<sdk::drive::VehicleController>();
    if (!controller) return;
    const auto& states = controller->Wheels();
    for (std::size_t i = 0; i < wheels.size() && i < states.size(); ++i) {
        engine::Object* w = wheels[i].Get();
        // A wheel whose object is gone, or whose radius is not positive, keeps its last pose.
        if (!w || states[i].radius <= 0) continue;
        w->SetLocalPosition(states[i].localPosition);
        w->SetLocalRotation(states[i].localRotation);
    }
}

}  // namespace game
