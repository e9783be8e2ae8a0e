#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace sdk::drive {
class VehicleController;
}

namespace game {

// Drives a vehicle along a path of waypoints and stops with its centre on the last one: pure
// pursuit steering towards a point ahead on the path, and a speed controller that holds the
// cruise speed (or a waypoint's own speed), slows for bends and brakes to a stop at the end.
// It writes the inputs of the vehicle controller on its own object after every frame, after
// anything else that writes them. Tests and the scenario command "autopilot" use it to prove
// that a level can be won.
class Autopilot : public engine::Component {
  public:
    struct Waypoint {
        engine::Vec3 position{0};
        float speed = 0;  // m/s on the way to this point; 0 for the cruise speed
    };

    std::vector<Waypoint> path;
    float cruiseSpeed = 8;      // m/s
    float lateralAccel = 3.5f;  // m/s^2 allowed in bends
    float brakeDecel = 3;       // m/s^2 planned when stopping
    float arriveDistance = 0.6f;

    // Stopped at the end of the path.
    bool Done() const { return done_; }
    // Distance along the path still to go, in metres.
    float Remaining() const { return remaining_; }

    void LateUpdate() override;
    // Releases the pedals and steering (also when the component is removed).
    void OnDisable() override;

  private:
    // The point at arc length s along the path.
    engine::Vec3 PointAt(float s) const;
    // Projects p onto the path near the last progress; returns the arc length.
    float Project(const engine::Vec3& p);
    void Release(sdk::drive::VehicleController& c) const;

    std::vector<float> arc_;  // arc length at each waypoint
    float progress_ = 0;
    float remaining_ = 0;
    bool done_ = false;
};

}  // namespace game
