/*
 * Reports the finish to the published level controller when a "Player" object enters, and does
 * nothing while no controller is live.
 */
#include "game/level/on_finished.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "game/level/level_controller.h"

namespace game {

void OnFinished::OnTriggerEnter(engine::Collider& other) {
    if (!other.GetObject().CompareTag("Player")) return;
    if (LevelController* gm = LevelController::live.Get()) gm->OnFinished();
}

}  // namespace game
