// The driving model of VehicleController: pedals and gear direction, engine and brakes, speed
// sensitive steering, holding still at a standstill, and the read-outs after each step.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/rigidbody.h"
#include "sdk/drive/drive_settings.h"
#include "sdk/drive/vehicle_controller.h"

namespace sdk::drive {

using engine::Vec3;
namespace bt = engine::bt;

namespace {

constexpr float kPedal = 0.05f;        // a pedal counts as pressed above this
constexpr float kStandstill = 0.5f;    // m/s: slow enough to change direction
constexpr float kHoldSpeed = 0.6f;     // m/s: below this, with no pedal, the vehicle is held
constexpr float kFreezeSpeed = 0.15f;  // m/s: below this a held vehicle stops dead
constexpr float kCoastDecel = 0.6f;    // m/s^2 of engine braking and rolling resistance
constexpr float kTaperStart = 0.75f;   // share of top speed where the engine starts to fade
// Seconds the pedal that turns the direction is held at a standstill before it does: a press that
// runs on a moment past a stop holds the vehicle where it stopped.
constexpr float kTurnHold = 0.3f;
// Bullet's steering value and the package's angle (positive turns right) agree in this frame.
constexpr float kSteerSign = 1.0f;

// The steering sensitivity for a vehicle: the player's setting, or 1 for one driven by the
// computer.
float Sensitivity(bool external) {
    const float s = DriveSettings::Instance().steeringSensitivity;
    return external || !std::isfinite(s) ? 1.0f : std::clamp(s, 0.25f, 2.5f);
}

// A part of the full input, bent by the sensitivity (its ends stay where they are).
float Bend(float steer, float sensitivity) {
    if (sensitivity == 1 || steer == 0) return steer;
    return std::copysign(std::pow(std::abs(steer), 1 / sensitivity), steer);
}

bool Driven(DriveWheels d, bool front) {
    return d == DriveWheels::All || (d == DriveWheels::Front) == front;
}

}  // namespace

void VehicleController::BeforePhysicsStep(float dt) {
    if (!EnsureVehicle()) return;
    Drive(dt);
}

void VehicleController::Drive(float dt) {
    btRigidBody* chassis = body_->BulletBody();
    if (chassis->getActivationState() != DISABLE_DEACTIVATION) {
        chassis->forceActivationState(DISABLE_DEACTIVATION);
    }
    // The driver input, combined once for the step, after every source wrote its slot.
    const DriveControls in = driverInput.Combined();
    const bool control = canControl;
    const float gas = control ? std::clamp(in.gas, 0.0f, 1.0f) : 0.0f;
    const float brake = control ? std::clamp(in.brake, 0.0f, 1.0f) : 0.0f;
    const float sensitivity = Sensitivity(externalController);
    const float steer = control ? Bend(std::clamp(in.steer, -1.0f, 1.0f), sensitivity) : 0.0f;
    const float handbrake = control ? std::clamp(in.handbrake, 0.0f, 1.0f) : 0.0f;
    const float boost = control ? std::clamp(in.boost, 1.0f, kMaxBoost) : 1.0f;

    const btVector3 forward = chassis->getWorldTransform().getBasis().getColumn(2);
    const float v = static_cast<float>(chassis->getLinearVelocity().dot(forward));
    forwardSpeed_ = v;

    // Braking to a standstill and holding the brake reverses; holding the gas at a standstill in
    // reverse goes forward. Either pedal is held kTurnHold first, with the vehicle held still.
    const bool turnBack = direction_ > 0 && brake > kPedal && gas <= kPedal && v < kStandstill;
    const bool turnForward = direction_ < 0 && gas > kPedal && brake <= kPedal && v > -kStandstill;
    turnHeld_ = turnBack || turnForward ? turnHeld_ + dt : 0.0f;
    if (turnHeld_ >= kTurnHold - 1e-4f) {
        direction_ = -direction_;
        turnHeld_ = 0;
    }
    const float throttle = direction_ > 0 ? gas : brake;
    const float braking = direction_ > 0 ? brake : gas;
    throttle_ = throttle;

    const float boostShare = (boost - 1) / (kMaxBoost - 1);
    const float top = direction_ > 0
                          ? setup_.topSpeedKmh / 3.6f * (1 + boostShare * setup_.boostTopSpeedGain)
                          : setup_.reverseTopSpeedKmh / 3.6f;
    const float along = v * static_cast<float>(direction_);
    const float taper = along <= kTaperStart * top
                            ? 1.0f
                            : std::clamp((top - along) / ((1 - kTaperStart) * top), 0.0f, 1.0f);
    const float driveForce = setup_.engineForce * throttle * (direction_ > 0 ? boost : 1.0f) *
                             taper * static_cast<float>(direction_);

    int grounded = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact) ++grounded;
    }
    holding_ = throttle <= kPedal && std::abs(v) < kHoldSpeed && grounded >= 2;

    // Bullet's brake is the largest rolling impulse per wheel and step; an engine force on a
    // wheel switches its brake off, so braking wheels get none.
    const int driven = setup_.drive == DriveWheels::All ? 4 : 2;
    const float brakeImpulse = braking * setup_.brakeForce * dt / 4;
    const float coastImpulse = throttle <= kPedal ? setup_.mass * kCoastDecel * dt / 4 : 0.0f;
    const float handImpulse = handbrake * setup_.handbrakeForce * dt / 2;
    const float holdImpulse = setup_.brakeForce * dt / 4;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        const bool front = i < 2;
        float engine = Driven(setup_.drive, front) ? driveForce / static_cast<float>(driven) : 0.0f;
        float b = std::max(brakeImpulse, coastImpulse);
        if (!front) b = std::max(b, handImpulse);
        if (holding_) b = std::max(b, holdImpulse);
        if (braking > kPedal || holding_ || (!front && handbrake > kPedal)) engine = 0;
        vehicle_->applyEngineForce(engine, i);
        vehicle_->setBrake(engine != 0 ? 0.0f : b, i);
    }

    // Speed-sensitive lock, turned towards at a limited rate.
    const float topForward = setup_.topSpeedKmh / 3.6f;
    const float speedShare = std::clamp(std::abs(v) / topForward, 0.0f, 1.0f);
    const float lock = setup_.maxSteerAngle * (1 + (setup_.highSpeedSteerFactor - 1) * speedShare);
    const float target = steer * lock;
    const float stepMax = setup_.steerSpeed * sensitivity * dt;
    steerAngle_ += std::clamp(target - steerAngle_, -stepMax, stepMax);
    for (int i = 0; i < 2; ++i) {
        vehicle_->setSteeringValue(kSteerSign * glm::radians(steerAngle_), i);
    }

    if (holding_) HoldStill(dt);
}

// Brakes alone let a raycast vehicle creep: gravity acts before the wheels' friction each step.
// A held vehicle gets the static friction that balances gravity along the ground, and tiny
// speeds are cut to nothing.
void VehicleController::HoldStill(float /*dt*/) {
    btRigidBody* chassis = body_->BulletBody();
    btVector3 normal(0, 0, 0);
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        const btWheelInfo& w = vehicle_->getWheelInfo(i);
        if (w.m_raycastInfo.m_isInContact) normal += w.m_raycastInfo.m_contactNormalWS;
    }
    if (normal.length2() < 1e-6) return;
    normal.normalize();
    const btVector3 g = world_->BulletWorld().getGravity();
    const btScalar intoGround = g.dot(normal);
    btVector3 along = g - normal * intoGround;
    const btScalar limit = std::abs(intoGround) * 1.0f;  // holds on slopes up to 45 degrees
    if (along.length() > limit) along *= limit / along.length();
    chassis->applyCentralForce(-along / chassis->getInvMass());

    const btVector3 vel = chassis->getLinearVelocity();
    const btVector3 planar = vel - normal * vel.dot(normal);
    if (planar.length() < kFreezeSpeed) {
        chassis->setLinearVelocity(normal * vel.dot(normal));
        const btVector3 w = chassis->getAngularVelocity();
        chassis->setAngularVelocity(w - normal * w.dot(normal));
    }
}

void VehicleController::AfterPhysicsStep(float dt) {
    if (!vehicle_ || !body_) return;
    btRigidBody* chassis = body_->BulletBody();
    const btVector3 forward = chassis->getWorldTransform().getBasis().getColumn(2);
    forwardSpeed_ = static_cast<float>(chassis->getLinearVelocity().dot(forward));
    UpdateWheels();

    // Engine speed for the sound: five made-up gears over the forward top speed.
    constexpr int kGears = 5;
    const float share =
        std::clamp(std::abs(forwardSpeed_) / (setup_.topSpeedKmh / 3.6f), 0.0f, 1.0f);
    const float g = share * kGears;
    const int gear = std::min(static_cast<int>(g), kGears - 1);
    const float within = g - static_cast<float>(gear);
    float target = gear == 0 ? 0.15f + 0.85f * within : 0.45f + 0.55f * within;
    if (gear == 0) target = std::max(target, 0.15f + 0.45f * throttle_);
    rpm_ += (target - rpm_) * std::min(1.0f, dt * 6);
}

}  // namespace sdk::drive
