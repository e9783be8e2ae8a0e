#include "game/level/path_camera.h"

#include "engine/core/engine.h"
#include "game/play/game_manager.h"

namespace game {

void PathCamera::Start() {
    StartGame();
}

void PathCamera::StartGame() {
    if (GameManager* gm = engine::Game().FindObjectOfType<GameManager>()) gm->StartGame();
    engine::Game().Destroy(GetObject());
}

}  // namespace game
