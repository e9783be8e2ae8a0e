/*
 * Spins an object and bobs it on a sine wave around the height it had at start.
 */
#include "game/level/spinner.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/time.h"

namespace game {

void Spinner::Start() {
    baseY_ = GetObject().LocalPosition().y;
}

void Spinner::Update() {
    const float dt = engine::Time::DeltaTime();
    if (dt <= 0) return;
    time_ += dt;
    engine::Object& o = GetObject();
    engine::Vec3 e = o.LocalEulerAngles();
    e.y = std::fmod(e.y + degreesPerSecond * dt, 360.0f);
    o.SetLocalEulerAngles(e);
    engine::Vec3 p = o.LocalPosition();
    // Computed from the stored height, not added to the current one, so no drift builds up. With
    // the defaults the top is 0.15 above it, at 0.4 s.
    p.y = baseY_ + bobHeight * std::sin(6.2831853f * time_ / bobPeriod);
    o.SetLocalPosition(p);
}

}  // namespace game
