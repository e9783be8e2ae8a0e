// Handing the player's vehicle to the camera rig.
#include "engine/core/object.h"
#include "game/play/game_manager.h"

namespace game {

void GameManager::FollowWithCamera(engine::Object& /*vehicle*/) {}

}  // namespace game
