#pragma once

#include "game/progress/game_settings.h"
#include "sdk/drive/camera_rig.h"

namespace game {

// The player's camera view: the camera button steps the level's camera rig to its next view and
// remembers it (GameSettings::Camera), so every level, and the next run, starts in that view.
class CameraChoice {
  public:
    static sdk::drive::CameraRig::View ToRig(GameSettings::CameraView view);
    static GameSettings::CameraView FromRig(sdk::drive::CameraRig::View view);
    // Puts the rig in the remembered view.
    static void Apply(sdk::drive::CameraRig& rig);
    // The camera button: the rig's next view, remembered.
    static void Next(sdk::drive::CameraRig& rig);
};

}  // namespace game
