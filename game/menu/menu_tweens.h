/*
 * Packs a target, a duration and a delay in seconds into the engine's tween options, so page code
 * can start a tween in one call and get its handle back.
 */
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"

// The front end's page tweens: local moves and uniform scales, "easeInCirc" unless named.
namespace game::tweens {

inline engine::TweenHandle Move(engine::Object& obj, engine::Vec3 to, float time, float delay,
                                const char* easing = "easeInCirc") {
    engine::TweenOptions o;
    o.time = time;
    o.delay = delay;
    o.easing = easing;
    return engine::MoveToLocal(obj, to, o);
}

inline engine::TweenHandle Scale(engine::Object& obj, float to, float time, float delay,
                                 const char* easing = "easeInCirc") {
    engine::TweenOptions o;
    o.time = time;
    o.delay = delay;
    o.easing = easing;
    // One factor for all three axes; 0 shrinks the object to nothing.
    return engine::ScaleTo(obj, {to, to, to}, o);
}

}  // namespace game::tweens
