#pragma once

namespace game {

// The clips of the level's driving sounds: the engine's hum, which loops, and the brake's short
// hiss and squeal.
inline constexpr const char* kEngineLoopClip = "EngineLoop";
inline constexpr const char* kBrakeClip = "BrakeSqueal";

// Synthesises both clips into the current engine's clip library (once).
void RegisterDriveSounds();

}  // namespace game
