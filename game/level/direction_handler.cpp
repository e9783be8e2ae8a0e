/*
 * Passes a vehicle body's entry on to the live level controller; while no level is live, the entry
 * does nothing.
 */
#include "game/level/direction_handler.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "game/level/level_controller.h"

namespace game {

void DirectionHandler::OnTriggerEnter(engine::Collider& other) {
    if (other.GetObject().name.find("colBody") == std::string::npos) return;
    if (LevelController* gm = LevelController::live.Get()) gm->ShowDirection(directionNo);
}

}  // namespace game
