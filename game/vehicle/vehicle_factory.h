#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace game {

struct VehicleEntry;

// The name of the player's vehicle object.
inline constexpr const char* kPlayerVehicleName = "Player";

// A template that builds a drivable vehicle from a catalogue entry: the root (named "Player",
// tagged "Player") with the vehicle controller and the crash and save-point detector, the body
// collider "colBody" (also tagged "Player"), the three parking colliders at its front, back and
// middle, and the drawn body and wheels in the entry's colours.
engine::Template MakeVehicleTemplate(const VehicleEntry& entry);

// The vehicle's headlamps' beam (a spot light ahead of the nose, "Headlights" under the root),
// lit or not; off as the template builds it.
inline constexpr const char* kHeadlightsName = "Headlights";
void SetHeadlights(engine::Object& vehicle, bool on);

// The drawn vehicle alone, under root: the body ("Look") in the entry's colours and proportions
// and the four wheels ("Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR") where its data puts
// them, added in that order to wheels (if given) for whatever turns them.
void BuildVehicleModel(engine::Object& root, const VehicleEntry& entry,
                       std::vector<engine::Ref<engine::Object>>* wheels = nullptr);

}  // namespace game
