/*
 * Adds up aim input into two target angles, eases the shown yaw and pitch towards them, limits
 * them and sets the result as a local rotation. Start has to run first, because it records the
 * orientation that Update turns from. The idle sway goes into the targets and is eased like input,
 * while the stun kick is added to the finished pitch alone.
 */
#include "game/vehicle/rotation_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"

namespace game {

float RotationController::ClampAngle(float angle, float min, float max, float clamXMin,
                                     float clamXMax) {
    if (angle < clamXMin) angle = clamXMin;
    if (angle > clamXMax) angle = clamXMax;
    return std::clamp(angle, min, max);
}

float RotationController::ClampAngleY(float angle, float min, float max, float clamYMin,
                                      float clamYMax) {
    // With clamYMin -45 and min -60, a pitch of -46 becomes -360 and then -60.
    if (angle < clamYMin) angle = -360;
    if (angle > clamYMax) angle = 360;
    return std::clamp(angle, min, max);
}

int RotationController::SwayRandom() {
    // Unsigned arithmetic wraps round, which the generator relies on. The fixed seed gives the
    // same sway sequence for each new component.
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<int>((seed_ >> 16) % 20u) - 10;
}

void RotationController::Start() {
    originalRotation = GetObject().LocalRotation();
    // Keeps physics from turning the body against the rotation set here.
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetFreezeRotation(true);
}

void RotationController::Update() {
    // 1. The pitch kick decays.
    stunY += (0 - stunY) / 20;
    // 2. Idle sway.
    const float s = engine::Time::TimeScale();
    if (Noise) {
        const float t = static_cast<float>(engine::Time::GameTime());
        const auto r1 = static_cast<float>(SwayRandom());
        const auto r2 = static_cast<float>(SwayRandom());
        // Closes a hundredth of the way to the random sway per frame; at time scale 0 it holds
        // still.
        noisedeltaX += s * (noiseX * (std::cos(t) * r1 / 5) - noisedeltaX) / 100;
        noisedeltaY += s * (noiseY * (std::sin(t) * r2 / 5) - noisedeltaY) / 100;
    } else {
        noisedeltaX = 0;
        noisedeltaY = 0;
    }
    // 3. Targets.
    rotationXtemp +=
        mouseDirection.x * sensitivityX * sensitivityXMult + noisedeltaX * breathHolderVal;
    rotationYtemp +=
        mouseDirection.y * sensitivityY * sensitivityYMult + noisedeltaY * breathHolderVal;
    // 4. Easing.
    rotationX += (rotationXtemp - rotationX) / delayMouse * engine::Time::TimeScale();
    // delayMouse 3 closes a third of the distance per frame at time scale 1. It must not be 0.
    const float y =
        rotationY + (rotationYtemp - rotationY) / delayMouse * engine::Time::TimeScale();
    // 5. Yaw wrap.
    if (rotationX >= 360 || rotationX <= -360) {
        // Angle and target go back together; otherwise the easing would pull the yaw towards the
        // old target.
        rotationX = 0;
        rotationXtemp = 0;
    }
    // 6, 7. Limits.
    rotationX = ClampAngle(rotationX, minimumX, maximumX, clamXMin, clamXMax);
    rotationY = ClampAngleY(y, minimumY, maximumY, clamYMin, clamYMax);
    // The target is limited too, so input pushed past the limit does not pile up and have to be
    // undone.
    rotationYtemp = ClampAngleY(rotationYtemp, minimumY, maximumY, clamYMin, clamYMax);
    // 8. Orientation.
    const engine::Quat yaw = glm::angleAxis(glm::radians(rotationX), engine::Vec3(0, 1, 0));
    // Turning about -x makes a positive pitch look up. stunY comes after the limits, so a kick may
    // pass them.
    const engine::Quat pitch =
        glm::angleAxis(glm::radians(rotationY + stunY), engine::Vec3(-1, 0, 0));
    engine::Object* target = ObjectToRotate.Get();
    (target ? *target : GetObject()).SetLocalRotation(originalRotation * yaw * pitch);
    // 9. Breath easing.
    breathHolderVal += (breathHolderValtarget - breathHolderVal) / 10;
}

}  // namespace game
