#include "game/vehicle/motion_wheels.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/time.h"

namespace game {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kJump = 5;         // m in one frame: no vehicle drives that far, a rewind does
constexpr float kMoving = 0.002f;  // m in one frame below which the steering is not judged

// The heading about the up axis, in radians: 0 along +z, growing as the front swings to +x.
float Heading(const engine::Quat& rotation) {
    const engine::Vec3 forward = rotation * engine::Vec3(0, 0, 1);
    return std::atan2(forward.x, forward.z);
}

float WrapAngle(float radians) {
    return std::remainder(radians, 2 * kPi);
}

}  // namespace

void MotionWheels::LateUpdate() {
    const engine::Object& o = GetObject();
    const engine::Vec3 position = o.Position();
    const float heading = Heading(o.Rotation());
    const engine::Vec3 moved = position - lastPosition_;
    const bool jumped = !seen_ || glm::length(moved) > kJump;
    const float along = glm::dot(moved, o.Rotation() * engine::Vec3(0, 0, 1));
    const float turned = WrapAngle(heading - lastHeading_);
    seen_ = true;
    lastPosition_ = position;
    lastHeading_ = heading;
    if (jumped) return;

    if (radius > 0) spin_ = std::fmod(spin_ + glm::degrees(along / radius), 360.0f);
    if (std::abs(along) > kMoving) {
        // A wheelbase L turning by dθ over ds steers at atan(L dθ / ds); reversing flips ds.
        const float target = std::clamp(glm::degrees(std::atan(wheelbase * turned / along)),
                                        -maxSteerAngle, maxSteerAngle);
        const float share = std::min(1.0f, steerFollow * engine::Time::DeltaTime());
        steer_ += (target - steer_) * share;
    }
    Place();
}

void MotionWheels::Place() {
    const engine::Quat roll = glm::angleAxis(glm::radians(spin_), engine::Vec3(1, 0, 0));
    const engine::Quat steer = glm::angleAxis(glm::radians(steer_), engine::Vec3(0, 1, 0));
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        engine::Object* w = wheels[i].Get();
        if (!w) continue;
        w->SetLocalRotation(i < 2 ? steer * roll : roll);
    }
}

}  // namespace game
