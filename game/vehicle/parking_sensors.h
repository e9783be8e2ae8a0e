#pragma once

#include <optional>

#include "engine/ui/color.h"

namespace engine {
class Object;
}
namespace sdk::drive {
struct VehicleSetup;
}

namespace game {

// The vehicle's parking sensors: rays from its front and rear bumpers into the physics world,
// reading the gap to the nearest obstacle (an object tagged "Obstacle") within kSensorRange, and
// the beep and colour that tell the driver how close it is.
namespace parking_sensors {

inline constexpr float kSensorRange = 2.5f;       // metres: nothing farther is reported
inline constexpr float kContinuousBelow = 0.3f;   // metres: the beep becomes one tone
inline constexpr float kShortestInterval = 0.1f;  // seconds between beeps just over 0.3 m
inline constexpr float kLongestInterval = 0.8f;   // ... and at the edge of the range

// The gaps in metres at each end; nullopt where no obstacle is in range.
struct Gaps {
    std::optional<float> front;
    std::optional<float> rear;
    // The smaller of the two, if any.
    std::optional<float> Nearest() const;
};

// Casts three rays from each bumper (its middle and near both corners, at a third of the body's
// height) straight ahead and straight back. The vehicle's own colliders are never reported.
Gaps Measure(const engine::Object& vehicle, const sdk::drive::VehicleSetup& setup);

// How the sensors sound for a gap: silent out of range (or with no gap), a tone for a gap under
// kContinuousBelow, and in between beeps whose interval grows linearly with the gap.
struct Beep {
    enum class Mode { Silent, Pulsed, Continuous };
    Mode mode = Mode::Silent;
    float interval = 0;  // seconds from one beep to the next (Pulsed only)
};
Beep BeepFor(std::optional<float> gap);

// The strip's colour for a gap: green far off, through yellow and orange, red under the
// continuous tone's distance.
engine::Color ColourFor(float gap);
// How many of `segments` strip segments a gap lights (all of them touching, none out of range).
int LitSegments(std::optional<float> gap, int segments);

const char* Name(Beep::Mode mode);  // "silent", "pulsed", "continuous"

}  // namespace parking_sensors
}  // namespace game
