#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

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
}  // namespace clips

inline constexpr int kSynthSampleRate = 44100;

// Every name above, in a fixed order.
const std::vector<std::string_view>& SynthClipNames();
// The clip's length in seconds (0 for an unknown name), known without synthesising it.
float SynthClipDuration(std::string_view name);
// The clip with its samples (mono, -1 to 1, kSynthSampleRate); an empty clip for an unknown
// name. The same name always gives the same samples.
AudioClip SynthesizeClip(std::string_view name);

// The game's own names for some of these sounds (its sound resources and level sounds), each
// with the clip it stands for: "ButtonClick" is "click", "BeapSound" is "beep", and so on.
const std::vector<std::pair<std::string_view, std::string_view>>& SynthClipAliases();

// Registers every clip in the current engine's clip library by name and length (the samples are
// not part of the library's clips: see SynthesizedSamples); with aliases, under the game's own
// names too, so that a window run plays these sounds for them.
void RegisterSynthClips(bool withAliases = false);

// Starts making every clip's samples on a worker thread (once per process; a window run calls it
// at start-up, so that sound never holds up the first frame).
void StartSynthesis();
// The samples of a clip by name, made by StartSynthesis (waiting for them if they are not ready
// yet; made on the spot if StartSynthesis was not called). Aliases give their clip's samples.
// Null for an unknown name.
const AudioClip* SynthesizedSamples(std::string_view name);

}  // namespace engine
