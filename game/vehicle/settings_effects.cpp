/*
 * Copies the player's stored settings into the driving settings, the audio buses and the camera
 * rig. The three steps do not depend on one another and keep no state here, so one can be run
 * again alone after a change.
 */
#include "game/vehicle/settings_effects.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "game/progress/game_settings.h"
#include "game/vehicle/camera_choice.h"
#include "sdk/drive/camera_rig.h"
#include "sdk/drive/drive_settings.h"

namespace game {

void SettingsEffects::ApplyAll() {
    ApplyDriving();
    ApplyVolumes();
    ApplyCamera();
}

void SettingsEffects::ApplyDriving() {
    sdk::drive::DriveSettings& s = sdk::drive::DriveSettings::Instance();
    s.steeringSensitivity = GameSettings::Steering();
    // A tilt setting of 0.5 gives the package 1.25.
    s.accelerometerSensitivity = kTiltAtOne * GameSettings::Tilt();
}

void SettingsEffects::ApplyVolumes() {
    // The audio system belongs to a running engine; ApplyDriving needs none.
    if (!engine::Engine::HasCurrent()) return;
    engine::AudioSystem& audio = engine::AudioSystem::Get();
    audio.SetBusVolume(engine::AudioBus::Music, GameSettings::MusicVolume());
    audio.SetBusVolume(engine::AudioBus::Effects, GameSettings::EffectsVolume());
}

void SettingsEffects::ApplyCamera() {
    if (!engine::Engine::HasCurrent()) return;
    if (auto* rig = engine::Game().FindObjectOfType<sdk::drive::CameraRig>())
        CameraChoice::Apply(*rig);
}

}  // namespace game
