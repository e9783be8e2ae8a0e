#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
}

namespace game {

// Turns the drawn wheels of a vehicle model that no vehicle controller drives (a recorded run's
// replay or ghost) with the model's own motion after every frame: they roll with the distance
// it moves along its length, and the front wheels steer by how it turns on that distance (the
// turn a wheelbase this long makes at that steering angle), up to the full lock. Standing still
// keeps the last angle; a jump further than a vehicle goes in a frame (a rewind) turns nothing.
class MotionWheels : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Object>>
        wheels;                // front left, front right, rear left, rear right
    float radius = 0.4f;       // m
    float wheelbase = 2.5f;    // m
    float maxSteerAngle = 36;  // degrees either way
    float steerFollow = 10;    // share per second the drawn angle closes on the motion's

    float SpinAngle() const { return spin_; }    // degrees; grows while rolling forward
    float SteerAngle() const { return steer_; }  // degrees; positive turns right

    void LateUpdate() override;

  private:
    void Place();

    bool seen_ = false;
    engine::Vec3 lastPosition_{0};
    float lastHeading_ = 0;
    float spin_ = 0;
    float steer_ = 0;
};

}  // namespace game
