/*
 * Starts the level through the controller found in the scene, then destroys its own object, even
 * when none was found.
 */
#include "game/level/path_camera.h"

#include "engine/core/engine.h"
#include "game/level/level_controller.h"

namespace game {

void PathCamera::Start() {
    StartGame();
}

void PathCamera::StartGame() {
    if (LevelController* gm = engine::Game().FindObjectOfType<LevelController>()) gm->StartGame();
    engine::Game().Destroy(GetObject());
}

}  // namespace game
