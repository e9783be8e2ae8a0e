#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
}

namespace game {

// Turns an object (ObjectToRotate, or its own) about the vertical axis (yaw) and the horizontal
// axis (pitch) relative to the orientation it had when it started, easing towards the targets
// that Aim's input moves. Two layers of limits: the first yaw limits and the pitch thresholds
// (a pitch past a threshold jumps to the hard limit on that side), then the hard limits. An idle
// sway (Noise) scaled by the breath value, and a pitch kick (Stun) that decays. Angles are in
// degrees; easing, decay and breath work per frame.
class RotationController : public engine::Component {
  public:
    engine::Vec2 mouseDirection{0, 0};  // this frame's input: x yaw, y pitch
    engine::Ref<engine::Object> ObjectToRotate;
    float sensitivityX = 15, sensitivityY = 15;
    float sensitivityXMult = 1, sensitivityYMult = 1;
    float minimumX = -360, maximumX = 360;
    float minimumY = -60, maximumY = 60;
    float clamXMin = 0, clamXMax = 0;
    float clamYMin = 0, clamYMax = 0;
    float delayMouse = 3;
    bool Noise = false;
    float noiseX = 0.1f, noiseY = 0.1f;
    float rotationXtemp = 0, rotationYtemp = 0;
    float rotationX = 0, rotationY = 0;
    engine::Quat originalRotation{1, 0, 0, 0};
    float noisedeltaX = 0, noisedeltaY = 0;
    float stunY = 0;
    float breathHolderValtarget = 1, breathHolderVal = 1;

    void Aim(float x, float y) { mouseDirection = {x, y}; }
    void Holdbreath(float value) { breathHolderValtarget = value; }
    void Stun(float value) { stunY = value; }

    // The yaw rule: first clamXMin..clamXMax, then min..max.
    static float ClampAngle(float angle, float min, float max, float clamXMin, float clamXMax);
    // The pitch rule: below clamYMin becomes -360, above clamYMax 360, then min..max.
    static float ClampAngleY(float angle, float min, float max, float clamYMin, float clamYMax);

    void Start() override;
    void Update() override;

    ENGINE_CALLABLE(RotationController, Holdbreath, Stun)

  private:
    // A whole number from -10 to 9 of the sway's own generator.
    int SwayRandom();
    std::uint32_t seed_ = 12345;
};

}  // namespace game
