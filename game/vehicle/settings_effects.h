#pragma once

namespace game {

// Puts the player's settings (GameSettings) into effect: the steering and tilt sensitivities
// in the vehicle package's settings, the music and effects volumes on the audio buses, and the
// remembered camera view on the camera rig of the scene, if it has one. Each scene applies them
// all when it is built; the settings page applies the one it changed. (The parking aids, the
// ghost and the frames-a-second counter read their settings every frame; the window reads the
// graphics quality.)
class SettingsEffects {
  public:
    // The package's tilt sensitivity at the setting's 1.
    static constexpr float kTiltAtOne = 2.5f;

    static void ApplyAll();
    static void ApplyDriving();
    static void ApplyVolumes();
    static void ApplyCamera();
};

}  // namespace game
