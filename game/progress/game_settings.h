#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace game {

// One of the player's own settings (driving aids, camera, sensitivities, graphics, volumes):
// where it is stored, what it holds, and how the settings page shows and steps it. kSettings
// below is the one list of them that the store, the settings page and the state dump read, so
// a new setting is one row there.
struct Setting {
    // A flag is stored as 1 or 0; a choice as the name of one of its choices; a number as text
    // ("1.25"; an integer entry is read too).
    enum class Form { Flag, Choice, Number };
    // What a change on the settings page puts into effect at once
    // (game/vehicle/settings_effects.h); a setting with none is read where it is used, every frame
    // or at the next start.
    enum class Effect { None, Driving, Camera, Volumes };
    struct Range {
        float min, max;
    };
    struct Choice {
        std::string_view stored;  // in the save
        std::string_view shown;   // on the settings page
    };

    std::string_view id;     // the settings page's buttons are "Opt" + id
    std::string_view label;  // the settings page's caption
    std::string_view key;    // the preference entry "tp.settings.NAME"; the state dump's NAME
    Form form;
    float byDefault;  // what an absent or unreadable entry reads as: 0 or 1, a choice's index,
                      // a number
    Range range{};    // a number's: a read or a write is held inside it
    float step = 0;   // a number's step on the settings page, a whole fraction of 1
    std::span<const Choice> choices{};  // a choice's, in the order the settings page steps them
    Effect effect = Effect::None;
};

namespace settings {
inline constexpr Setting::Range kSensitivityRange{0.25f, 2.5f};
inline constexpr Setting::Range kVolumeRange{0.0f, 1.0f};
// In the order of GameSettings::CameraView and of the camera button.
inline constexpr Setting::Choice kCameraViews[] = {{"chase", "CHASE"},
                                                   {"chaseFar", "FAR CHASE"},
                                                   {"top", "TOP-DOWN"},
                                                   {"orbit", "ORBIT"},
                                                   {"driver", "DRIVER"}};
// In the order of GameSettings::Quality.
inline constexpr Setting::Choice kQualities[] = {
    {"auto", "AUTO"}, {"light", "LIGHT"}, {"full", "FULL"}};
}  // namespace settings

// The player's settings, in the order the settings page lays them out (after its controls
// choice, six rows to a column).
inline constexpr Setting kSettings[] = {
    {.id = "Steering",
     .label = "STEERING",
     .key = "tp.settings.steering",
     .form = Setting::Form::Number,
     .byDefault = 1,
     .range = settings::kSensitivityRange,
     .step = 0.25f,
     .effect = Setting::Effect::Driving},
    {.id = "Tilt",
     .label = "TILT",
     .key = "tp.settings.tilt",
     .form = Setting::Form::Number,
     .byDefault = 1,
     .range = settings::kSensitivityRange,
     .step = 0.25f,
     .effect = Setting::Effect::Driving},
    {.id = "Camera",
     .label = "CAMERA",
     .key = "tp.settings.camera",
     .form = Setting::Form::Choice,
     .byDefault = 0,
     .choices = settings::kCameraViews,
     .effect = Setting::Effect::Camera},
    {.id = "Quality",
     .label = "GRAPHICS",
     .key = "tp.settings.quality",
     .form = Setting::Form::Choice,
     .byDefault = 0,
     .choices = settings::kQualities},
    {.id = "ShowFps",
     .label = "FRAMES/S",
     .key = "tp.settings.showFps",
     .form = Setting::Form::Flag,
     .byDefault = 0},
    {.id = "Sensors",
     .label = "SENSORS",
     .key = "tp.settings.sensors",
     .form = Setting::Form::Flag,
     .byDefault = 1},
    {.id = "Guide",
     .label = "BAY GUIDE",
     .key = "tp.settings.guide",
     .form = Setting::Form::Flag,
     .byDefault = 1},
    {.id = "Ghost",
     .label = "GHOST",
     .key = "tp.settings.ghost",
     .form = Setting::Form::Flag,
     .byDefault = 1},
    {.id = "Map",
     .label = "MAP",
     .key = "tp.settings.map",
     .form = Setting::Form::Flag,
     .byDefault = 1},
    {.id = "Music",
     .label = "MUSIC",
     .key = "tp.settings.musicVolume",
     .form = Setting::Form::Number,
     .byDefault = 1,
     .range = settings::kVolumeRange,
     .step = 0.1f,
     .effect = Setting::Effect::Volumes},
    {.id = "Effects",
     .label = "EFFECTS",
     .key = "tp.settings.effectsVolume",
     .form = Setting::Form::Number,
     .byDefault = 1,
     .range = settings::kVolumeRange,
     .step = 0.1f,
     .effect = Setting::Effect::Volumes},
};

// Not defined: a SettingRow that reaches it is no constant expression and does not compile.
void NoSettingHasThisId();

// The row of that id; an id that is no row's does not compile.
consteval const Setting& SettingRow(std::string_view id) {
    for (const Setting& s : kSettings)
        if (s.id == id) return s;
    NoSettingHasThisId();
    return kSettings[0];
}

// The settings' store: each is one preference entry under its row's key (apart from the save
// format's keys), read and written only here, through engine::Prefs. A read never fails: an
// absent entry, one of the wrong form or a value that is not one of the setting's reads as the
// default; a number out of its range is held at the range's ends. A setter stores only what a
// read would give back (a number held in range; a non-finite one is refused and nothing is
// stored).
class GameSettings {
  public:
    // The camera views in the order the camera button steps through them.
    enum class CameraView { ChaseNear, ChaseFar, TopDown, Orbit, Driver };
    static constexpr int kCameraViewCount = 5;
    // Graphics: chosen from the machine, the light lighting or the full one.
    enum class Quality { Auto, Light, Full };

    using Range = Setting::Range;
    static constexpr Range kSensitivityRange = settings::kSensitivityRange;
    static constexpr Range kVolumeRange = settings::kVolumeRange;

    // Every setting, by its row (the row's form decides how its entry is read).
    static std::span<const Setting> All() { return kSettings; }
    static bool Flag(const Setting& s);
    static void SetFlag(const Setting& s, bool on);
    static int Choice(const Setting& s);                 // the index in the row's choices
    static void SetChoice(const Setting& s, int index);  // outside the choices: the default
    static float Number(const Setting& s);
    static bool SetNumber(const Setting& s, float v);  // false (nothing stored) when not finite
    // One press on the settings page: a flag turned over, the next choice (after the last, the
    // first), or a number one step up (+1) or down (-1) on its step's grid, so that repeated
    // steps do not drift.
    static void Step(const Setting& s, int step);

    // The ones the game reads by name (any other is read through its row:
    // GameSettings::Flag(SettingRow("Id"))).
    static bool Sensors() { return Flag(SettingRow("Sensors")); }
    static void SetSensors(bool on) { SetFlag(SettingRow("Sensors"), on); }
    static bool Guide() { return Flag(SettingRow("Guide")); }
    static void SetGuide(bool on) { SetFlag(SettingRow("Guide"), on); }
    static bool Ghost() { return Flag(SettingRow("Ghost")); }
    static void SetGhost(bool on) { SetFlag(SettingRow("Ghost"), on); }
    static bool Map() { return Flag(SettingRow("Map")); }
    static void SetMap(bool on) { SetFlag(SettingRow("Map"), on); }
    static bool ShowFps() { return Flag(SettingRow("ShowFps")); }
    static void SetShowFps(bool on) { SetFlag(SettingRow("ShowFps"), on); }

    static CameraView Camera() { return static_cast<CameraView>(Choice(SettingRow("Camera"))); }
    static void SetCamera(CameraView view) {
        SetChoice(SettingRow("Camera"), static_cast<int>(view));
    }
    static Quality GraphicsQuality() { return static_cast<Quality>(Choice(SettingRow("Quality"))); }
    static void SetGraphicsQuality(Quality quality) {
        SetChoice(SettingRow("Quality"), static_cast<int>(quality));
    }

    static float Steering() { return Number(SettingRow("Steering")); }
    static bool SetSteering(float sensitivity) {
        return SetNumber(SettingRow("Steering"), sensitivity);
    }
    static float Tilt() { return Number(SettingRow("Tilt")); }
    static bool SetTilt(float sensitivity) { return SetNumber(SettingRow("Tilt"), sensitivity); }
    static float MusicVolume() { return Number(SettingRow("Music")); }
    static bool SetMusicVolume(float volume) { return SetNumber(SettingRow("Music"), volume); }
    static float EffectsVolume() { return Number(SettingRow("Effects")); }
    static bool SetEffectsVolume(float volume) { return SetNumber(SettingRow("Effects"), volume); }

    // The stored names: "chase", "chaseFar", "top", "orbit", "driver"; "auto", "light", "full".
    static std::string_view Name(CameraView view);
    static std::optional<CameraView> CameraFromName(std::string_view name);
    static std::string_view Name(Quality quality);
    static std::optional<Quality> QualityFromName(std::string_view name);
    // The view after `view` in the button's order (the driver's view goes back to the near chase).
    static CameraView NextCamera(CameraView view);
};

}  // namespace game
