// Handing the player's vehicle to the camera rig.
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/play/game_manager.h"
#include "sdk/drive/camera_rig.h"

namespace game {

void GameManager::FollowWithCamera(engine::Object& vehicle) {
    sdk::drive::CameraRig* rig = engine::Game().FindObjectOfType<sdk::drive::CameraRig>();
    if (!rig) return;
    rig->SetTarget(&vehicle);
    rig->Snap();
}

}  // namespace game
