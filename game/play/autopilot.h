#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/height_grid.h"
#include "engine/core/math.h"
#include "sdk/drive/driver_input.h"

namespace sdk::drive {
class VehicleController;
}

namespace game {

struct LevelData;

// Drives a vehicle along a path of waypoints and stops with its centre on the last one: pure
// pursuit steering towards a point ahead on the path, and a speed controller that holds the
// cruise speed (or a waypoint's own speed), slows for bends and brakes to a stop at the end.
// It writes its slot of the driver input of the vehicle controller on its own object, which
// overrides the panel and the keys while it is set. A path with ride stops is driven in legs: at a
// stop the vehicle stands (on the cart's deck), the ride's slider is set, and once the cart has
// carried it to its stop the next leg starts from where the vehicle stands. Where the path turns
// from forwards to backwards (a waypoint speed below 0) or back, a leg ends too: the vehicle stops
// and sets off the other way, steering by the same pursuit of a point behind it. Tests and the
// scenario command "autopilot" use it to prove that a level can be won.
class Autopilot : public engine::Component {
  public:
    struct Waypoint {
        engine::Vec3 position{0};
        float speed = 0;  // m/s on the way to this point; 0 for the cruise speed; below 0
                          // backwards at that speed
    };

    // After reaching path[at], set the ride slider of that name to value and wait for the ride.
    struct RideStop {
        std::size_t at = 0;
        std::string slider;
        float value = 0;
    };

    std::vector<Waypoint> path;
    std::vector<RideStop> rideStops;
    float cruiseSpeed = 8;      // m/s
    float lateralAccel = 3.5f;  // m/s^2 allowed in bends
    float brakeDecel = 3;       // m/s^2 planned when stopping
    float arriveDistance = 0.6f;

    // When set, the pilot drives through someone's hands (the on-screen panel, say) instead of
    // writing the vehicle's inputs: it hands over gas, brake and steer after every frame.
    std::function<void(float gas, float brake, float steer)> hands;
    // When set, a ride stop's slider is moved by someone's hand (a pointer's drag) instead of
    // being set: it is given the slider's name and the value the stop wants.
    std::function<void(const std::string& slider, float value)> rideHand;

    // The ground's heights, on a level with relief: up a slope the pilot gives more gas, down
    // one more brake, as much as holds the vehicle's speed against it.
    std::shared_ptr<const engine::HeightGrid> ground;

    // The path, cruise speed and ride stops of a level's solution (and its ground).
    void FollowSolution(const LevelData& level);

    // Stopped at the end of the path.
    bool Done() const { return done_; }
    // Standing on a cart, waiting for the ride to end.
    bool Riding() const { return riding_; }
    // Distance along the path still to go, in metres.
    float Remaining() const { return remaining_; }

    void LateUpdate() override;
    // Lets go of the vehicle (also when the component is removed).
    void OnDisable() override;

  private:
    // The point at arc length s along the path.
    engine::Vec3 PointAt(float s) const;
    // Projects p onto the path near the last progress; returns the arc length.
    float Project(const engine::Vec3& p);
    // Where the pursuit steers: the steering input and the curvature of the way to the point.
    struct Pursuit {
        float steer = 0;
        float curvature = 0;
    };
    // This frame's controls (released while riding or standing at the end of a leg).
    sdk::drive::DriveControls Decide(const sdk::drive::VehicleController& c);
    void AtLegEnd(engine::Vec3 standing);
    Pursuit Pursue(const sdk::drive::VehicleController& c, engine::Vec3 pos, float speed) const;
    float WantedSpeed(float curvature) const;
    // The shares of the driving and the braking pedal that hold the speed on the slope under
    // the vehicle, along the way it goes (none on level ground).
    struct SlopeHold {
        float drive = 0;
        float brake = 0;
    };
    SlopeHold HoldOnSlope(const sdk::drive::VehicleController& c) const;
    // The pedals for driving forwards or backwards at `wanted` m/s, now at `speed` m/s forwards
    // or `back` m/s backwards.
    static sdk::drive::DriveControls Forward(float wanted, float speed, SlopeHold hold);
    static sdk::drive::DriveControls Reverse(float wanted, float back, SlopeHold hold);
    // The way to path[i] is driven backwards.
    bool Backwards(std::size_t i) const;
    bool RideStopAt(std::size_t i) const;
    // The leg from `from` (the path index the vehicle stands at) to the next ride stop or the end.
    void StartLeg(std::size_t from, engine::Vec3 standing);
    // At a ride stop: sets the slider once, true when the cart has carried the vehicle there.
    bool RideOver();

    std::vector<Waypoint> leg_;
    std::size_t legEnd_ = 0;  // index in path of the leg's last point
    bool started_ = false;
    bool riding_ = false;
    bool reversing_ = false;  // the current leg is driven backwards
    bool cartMoved_ = false;
    double rideSince_ = 0;
    std::vector<float> arc_;  // arc length at each waypoint of the leg
    float progress_ = 0;
    float remaining_ = 0;
    bool done_ = false;
};

}  // namespace game
