#include "game/level/direction_handler.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "game/play/game_manager.h"

namespace game {

void DirectionHandler::OnTriggerEnter(engine::Collider& other) {
    if (other.GetObject().name.find("colBody") == std::string::npos) return;
    if (GameManager* gm = GameManager::instance.Get()) gm->ShowDirection(directionNo);
}

}  // namespace game
