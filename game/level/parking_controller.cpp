/*
 * Turns the contacts of one named collider into reports that a part of the parking spot is taken
 * or free. The taken report repeats for as long as the contact lasts, so the controller must
 * accept it many times over.
 */
#include "game/level/parking_controller.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/level/level_controller.h"

namespace game {

void ParkingController::Start() {
    GameM = engine::Game().FindObjectOfType<LevelController>();
}

// Null when the scene has no controller; the callers then drop the report.
LevelController* ParkingController::Controller() {
    // Reports can arrive in the physics step before this component has started.
    if (!GameM.Alive()) GameM = engine::Game().FindObjectOfType<LevelController>();
    return GameM.Get();
}

void ParkingController::OnTriggerStay(engine::Collider& other) {
    if (other.GetObject().name != colliderName) return;
    if (LevelController* gm = Controller()) gm->OnPark(message);
}

void ParkingController::OnTriggerExit(engine::Collider& other) {
    if (other.GetObject().name != colliderName) return;
    if (LevelController* gm = Controller()) gm->OnNotPark(message);
}

}  // namespace game
