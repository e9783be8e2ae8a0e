#pragma once

#include <string>

#include "engine/core/engine.h"

namespace game {

struct VehicleEntry;
class WheelVisuals;

// The name of the player's vehicle object.
inline constexpr const char* kPlayerVehicleName = "Player";

// A template that builds a drivable vehicle from a catalogue entry: the root (named "Player",
// tagged "Player") with the vehicle controller and the crash and save-point detector, the body
// collider "colBody" (also tagged "Player"), the three parking colliders at its front, back and
// middle, and the drawn body and wheels in the entry's colours.
engine::Template MakeVehicleTemplate(const VehicleEntry& entry);

// The drawn vehicle alone, under root: the body ("Look") in the entry's colours and proportions
// and the four wheels ("Wheel FL" and so on) where its data puts them, handed to visuals (if
// any) to follow the vehicle controller.
void BuildVehicleModel(engine::Object& root, const VehicleEntry& entry,
                       WheelVisuals* visuals = nullptr);

}  // namespace game
