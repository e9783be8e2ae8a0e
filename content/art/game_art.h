#pragma once

#include <string_view>

namespace game {

// The game's own pictures (icons, letters, the cart, ...) and its sounds, music and jingles,
// painted and synthesised in code with the engine's means: no picture or sound file ships with
// the game. RegisterGameArt hands them to the engine's registries; the app does it once at
// start, before anything is drawn or played (later calls change nothing).
void RegisterGameArt();
// Its two halves: the pictures (engine::SetPictures) and the clips (engine::SetSynthClips).
void RegisterGamePictures();
void RegisterGameSounds();

// The game's sounds, synthesised in code: no sound files ship with the game. Names:
//   "click"           a short tap for buttons
//   "beep"            the countdown warning
//   "star"            a bright rising sparkle
//   "coin"            a two-note chime
//   "pickup"          an upward sweep
//   "button_in"       a pressure button going down
//   "button_out"      a pressure button coming back up
//   "crash"           a heavy metal-and-plastic hit
//   "explosion"       a burst with a rumbling tail
//   "engine_loop"     the engine at idle, a seamless loop (raise the pitch with the throttle)
//   "brake"           tyres squealing under braking
//   "engine_start"    the starter cranking into idle
//   "menu_music"      the menu's cheerful music, a seamless loop
//   "level_complete"  the winning fanfare
//   "level_failed"    a falling, sorry tune
//   "sensor_beep"     the parking sensors' short, high pip
//   "sensor_tone"     their steady tone when the gap is closed, a seamless loop
//   "ride_stop"       a ride's slider lowered: a short, soft wooden tock
namespace clips {
inline constexpr std::string_view kClick = "click";
inline constexpr std::string_view kBeep = "beep";
inline constexpr std::string_view kStar = "star";
inline constexpr std::string_view kCoin = "coin";
inline constexpr std::string_view kPickUp = "pickup";
inline constexpr std::string_view kButtonIn = "button_in";
inline constexpr std::string_view kButtonOut = "button_out";
inline constexpr std::string_view kCrash = "crash";
inline constexpr std::string_view kExplosion = "explosion";
inline constexpr std::string_view kEngineLoop = "engine_loop";
inline constexpr std::string_view kBrake = "brake";
inline constexpr std::string_view kEngineStart = "engine_start";
inline constexpr std::string_view kMenuMusic = "menu_music";
inline constexpr std::string_view kLevelComplete = "level_complete";
inline constexpr std::string_view kLevelFailed = "level_failed";
inline constexpr std::string_view kSensorBeep = "sensor_beep";
inline constexpr std::string_view kSensorTone = "sensor_tone";
inline constexpr std::string_view kRideStop = "ride_stop";
}  // namespace clips

}  // namespace game
