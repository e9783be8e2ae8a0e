// Handing the player's vehicle to the camera rig, in the remembered view, with the bay for the
// top view to fit.
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/play/game_manager.h"
#include "game/play/parking_aids.h"
#include "game/vehicle/camera_choice.h"
#include "sdk/drive/camera_rig.h"

namespace game {

void GameManager::FollowWithCamera(engine::Object& vehicle) {
    sdk::drive::CameraRig* rig = engine::Game().FindObjectOfType<sdk::drive::CameraRig>();
    if (!rig) return;
    rig->SetTarget(&vehicle);
    CameraChoice::Apply(*rig);
    const auto bay = BayOf(*this);
    rig->SetFitArea(bay ? std::optional(bay->centre) : std::nullopt, bay ? bay->radius : 0);
    rig->Snap();
}

}  // namespace game
