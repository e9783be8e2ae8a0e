#pragma once

#include <string_view>

#include "content/art/game_art.h"

namespace game {

// The clips of the level's driving sounds: the game's engine hum, which loops, and its brake
// squeal.
inline constexpr std::string_view kEngineLoopClip = clips::kEngineLoop;
inline constexpr std::string_view kBrakeClip = clips::kBrake;

// Makes both clips known to the current engine's clip library by name and length (the mixer of
// a window run makes their samples), unless they are there already.
void RegisterDriveSounds();

}  // namespace game
