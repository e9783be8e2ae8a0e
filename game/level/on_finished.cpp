#include "game/level/on_finished.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "game/play/game_manager.h"

namespace game {

void OnFinished::OnTriggerEnter(engine::Collider& other) {
    if (!other.GetObject().CompareTag("Player")) return;
    if (GameManager* gm = GameManager::instance.Get()) gm->OnFinished();
}

}  // namespace game
