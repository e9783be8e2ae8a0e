/*
 * Fails the level when this object hits something tagged "Obstacle", reaching the controller
 * through a stored reference.
 */
#include "game/level/hit_detector.h"

#include "engine/core/engine.h"
#include "engine/physics/collision.h"
#include "game/level/level_controller.h"

namespace game {

void HitDetector::Start() {
    GameM = engine::Game().FindObjectOfType<LevelController>();
}

void HitDetector::OnCollisionEnter(engine::Collision& collision) {
    if (!collision.GetObject().CompareTag("Obstacle")) return;
    // The controller found at start may be gone, or none may have existed yet, so it is looked up
    // again.
    if (!GameM.Alive()) GameM = engine::Game().FindObjectOfType<LevelController>();
    if (LevelController* gm = GameM.Get()) gm->LevelFailedByCrash();
}

}  // namespace game
