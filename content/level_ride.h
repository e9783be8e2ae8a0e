#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/color.h"
#include "sdk/track/track_piece.h"

namespace game {

class JsonReader;

// A track of a level: pieces laid end to end from a start on the ground (the rail's height),
// open or closed into a loop. `speed` (m/s) is the motor and brake target its pieces start with.
struct TrackData {
    std::string name;
    engine::Vec3 position{0};
    float yaw = 0;
    std::vector<sdk::track::PieceShape> pieces;
    bool loop = false;
    float speed = 0;
};

// A cart on a track, at the start of one of its pieces (0 for the first). A computer-driven cart
// is a moving obstacle; the player's flatbed carries the vehicle.
struct CartData {
    std::string name;
    std::string track;
    int piece = 0;
    bool computerDriven = false;
    engine::Vec3 deck{3.6f, 0.3f, 8.0f};  // width, thickness, length (metres)
    engine::Color color{0.85f, 0.45f, 0.15f, 1};
};

// A speed slider of the level's HUD: it picks `track` for the player's cart at up to `max` m/s.
struct RideSliderData {
    std::string name;  // the slider widget's object name
    std::string label;
    std::string track;
    float max = 8;
};

// A stop of the solution path for the ride: after reaching point `at` (on the cart's deck), set
// slider `slider` to `value`, wait for the cart to stop, then drive on.
struct RideStepData {
    int at = 0;
    std::string slider;
    float value = 0;
};

struct RideData {
    std::vector<TrackData> tracks;
    std::vector<CartData> carts;
    std::vector<RideSliderData> sliders;

    const TrackData* Track(const std::string& name) const;
};

// The "ride" section of a level file; throws ContentError naming the field.
RideData ReadRide(const JsonReader& r);
// The "ride" steps of the solution, checked against the ride and the number of points.
std::vector<RideStepData> ReadRideSteps(const JsonReader& solution, const RideData* ride,
                                        std::size_t points);

}  // namespace game
