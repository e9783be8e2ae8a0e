/*
 * Holds the one shared reference through which props reach the level controller.
 */
#include "game/level/level_controller.h"

namespace game {

engine::Ref<LevelController> LevelController::live;

}  // namespace game
