#pragma once

#include <optional>
#include <string_view>

namespace game {

// The player's own settings: driving aids, camera, sensitivities, graphics, volumes. Each is
// one preference entry under a "tp.settings." key (apart from the save format's keys), read and
// written only here, through engine::Prefs. A read never fails: an absent entry, one of the
// wrong form or a value that is not one of the setting's reads as the default; a number out of
// its range is held at the range's ends. A setter stores only what a read would give back
// (a number held in range; a non-finite one is refused and nothing is stored).
class GameSettings {
  public:
    // The camera views in the order the camera button steps through them.
    enum class CameraView { ChaseNear, ChaseFar, TopDown, Orbit, Driver };
    static constexpr int kCameraViewCount = 5;
    // Graphics: chosen from the machine, the light lighting or the full one.
    enum class Quality { Auto, Light, Full };

    // The range of a number setting.
    struct Range {
        float min, max;
    };
    static constexpr Range kSensitivityRange{0.25f, 2.5f};
    static constexpr Range kVolumeRange{0.0f, 1.0f};

    // On/off settings, stored as 1 or 0 (any other number reads as the default).
    static constexpr std::string_view kSensorsKey = "tp.settings.sensors";  // 1
    static constexpr std::string_view kGuideKey = "tp.settings.guide";      // 1
    static constexpr std::string_view kGhostKey = "tp.settings.ghost";      // 1
    static constexpr std::string_view kShowFpsKey = "tp.settings.showFps";  // 0
    // Named settings, stored as text.
    static constexpr std::string_view kCameraKey = "tp.settings.camera";    // "chase"
    static constexpr std::string_view kQualityKey = "tp.settings.quality";  // "auto"
    // Numbers, stored as text ("1.25"); an integer entry is read too.
    static constexpr std::string_view kSteeringKey = "tp.settings.steering";            // 1.0
    static constexpr std::string_view kTiltKey = "tp.settings.tilt";                    // 1.0
    static constexpr std::string_view kMusicVolumeKey = "tp.settings.musicVolume";      // 1.0
    static constexpr std::string_view kEffectsVolumeKey = "tp.settings.effectsVolume";  // 1.0

    static bool Sensors();
    static void SetSensors(bool on);
    static bool Guide();
    static void SetGuide(bool on);
    static bool Ghost();
    static void SetGhost(bool on);
    static bool ShowFps();
    static void SetShowFps(bool on);

    static CameraView Camera();
    static void SetCamera(CameraView view);
    static Quality GraphicsQuality();
    static void SetGraphicsQuality(Quality quality);

    static float Steering();
    static bool SetSteering(float sensitivity);  // false (nothing stored) when not finite
    static float Tilt();
    static bool SetTilt(float sensitivity);
    static float MusicVolume();
    static bool SetMusicVolume(float volume);
    static float EffectsVolume();
    static bool SetEffectsVolume(float volume);

    // The stored names: "chase", "chaseFar", "top", "orbit", "driver"; "auto", "light", "full".
    static std::string_view Name(CameraView view);
    static std::optional<CameraView> CameraFromName(std::string_view name);
    static std::string_view Name(Quality quality);
    static std::optional<Quality> QualityFromName(std::string_view name);
    // The view after `view` in the button's order (the driver's view goes back to the near chase).
    static CameraView NextCamera(CameraView view);
};

}  // namespace game
