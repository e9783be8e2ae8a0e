/*
 * Handles the vehicle's contacts: an obstacle fails the level and is hidden, a save point is
 * recorded and switched off.
 */
#include "game/level/player_collision.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/level/level_controller.h"
#include "game/level/level_sounds.h"
#include "game/progress/game_data.h"

namespace game {

void PlayerCollision::OnCollisionEnter(engine::Collision& collision) {
    engine::Object& hit = collision.GetObject();
    if (!hit.CompareTag("Obstacle")) return;
    LevelController* gm = LevelController::live.Get();
    // Without a controller to keep the obstacle for its return, it must stay visible.
    if (!gm) return;
    gm->LevelFailedByCrash();
    // Also when the crash itself was ignored because a page is up.
    gm->SetCrashCollider(hit);
    hit.SetActive(false);
}

void PlayerCollision::OnTriggerEnter(engine::Collider& other) {
    engine::Object& point = other.GetObject();
    if (!point.CompareTag("SavePoint")) return;
    engine::Log::Info("SavePoint Saved");
    GameData::SetSavePointData(point);
    GameData::SetCanSavePlayerTo("true");
    // Switched off after its data is stored, so that it cannot be entered a second time.
    point.SetActive(false);
    CreateResource("PickUp");
}

}  // namespace game
