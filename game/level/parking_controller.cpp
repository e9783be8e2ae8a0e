#include "game/level/parking_controller.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/play/game_manager.h"

namespace game {

void ParkingController::Start() {
    GameM = engine::Game().FindObjectOfType<GameManager>();
}

GameManager* ParkingController::Controller() {
    // Reports can arrive in the physics step before this component has started.
    if (!GameM.Alive()) GameM = engine::Game().FindObjectOfType<GameManager>();
    return GameM.Get();
}

void ParkingController::OnTriggerStay(engine::Collider& other) {
    if (other.GetObject().name != colliderName) return;
    if (GameManager* gm = Controller()) gm->OnPark(message);
}

void ParkingController::OnTriggerExit(engine::Collider& other) {
    if (other.GetObject().name != colliderName) return;
    if (GameManager* gm = Controller()) gm->OnNotPark(message);
}

}  // namespace game
