/*
 * Steps a tilt reading towards the target of the held key and stops exactly on it.
 */
#include "engine/input/key_tilt.h"

#include <algorithm>
#include <cmath>

namespace engine {

float KeyTilt::Step(float x, int direction, float dt) {
    if (!std::isfinite(x)) x = 0;
    // A 1 second stall counts as 0.25, so x moves by at most 0.4, or 0.6 when levelling.
    dt = std::isfinite(dt) ? std::clamp(dt, 0.0f, 0.25f) : 0.0f;
    const float target = static_cast<float>(std::clamp(direction, -1, 1)) * kMaxTilt;
    const float rate = direction == 0 ? kLevelRate : kTiltRate;
    if (x < target) return std::min(target, x + rate * dt);
    return std::max(target, x - rate * dt);
}

}  // namespace engine
