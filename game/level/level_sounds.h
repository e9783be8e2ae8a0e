#pragma once

#include <string_view>

namespace engine {
class Object;
}

namespace game {

// Clips of the level's own audio sources (not resources): the crash, the engine start after a
// continue and the jingles of the level-complete and level-failed pages.
inline constexpr const char* kCrashClip = "Crash";
inline constexpr const char* kEngineStartClip = "EngineStart";
inline constexpr const char* kJingleWin = "LevelCompleteJingle";
inline constexpr const char* kJingleFail = "LevelFailedJingle";

// The one-shot sound resources of the gameplay scene: "BeapSound", "StarSound", "CoinSound",
// "ButtonIn", "ButtonOut" and "PickUp". Each is an object that plays its clip once when it is
// created and removes itself when the clip is over. Registering again does nothing.
void RegisterLevelSounds();

// The object of the scene's main camera, or null.
engine::Object* MainCamera();

// Creates a named resource (registering the level sounds first if they are not yet there).
// Null (with the engine's error line) for an unknown name.
engine::Object* CreateResource(std::string_view resource);

// Creates a named resource and, if the scene has a main camera, puts it at the camera's world
// position.
engine::Object* CreateAtMainCamera(std::string_view resource);

}  // namespace game
