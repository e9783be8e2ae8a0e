/*
 * Runs a small state machine that moves an object between poses. Advance binds the controller,
 * takes at most one transition whose conditions hold, then lets ApplyPose mix from the pose
 * captured by Enter towards the current state's pose. Parameter accessors bind first too, so
 * values can be set before the first frame. The written pose and the transform version noted with
 * it are shared between Enter and ApplyPose, which use them to tell whether something else has
 * moved the target since.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Eases in and out with zero slope at both ends: 0.25 gives 0.0625 * 2.5 = 0.156, and 0.5 stays
// 0.5.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

AnimPose PoseOf(const Object& o) {
    return {o.LocalPosition(), o.LocalEulerAngles(), o.LocalScale()};
}

}  // namespace

// With duplicate names the first state wins; -1 means no match.
int AnimatorController::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void Animator::Awake() {
    Bind();
}

void Animator::Bind() {
    // Only the pointer is compared, so parameters or states edited inside a controller already
    // bound do not reset the machine.
    if (controller.get() == bound_) return;
    bound_ = controller.get();
    ints_.clear();
    floats_.clear();
    state_ = -1;
    if (!controller) return;
    // Each animator gets its own copy of the starting values, so setting a parameter leaves others
    // on the same controller alone.
    ints_ = controller->ints;
    floats_ = controller->floats;
    if (!controller->states.empty()) {
        // The entry state holds from the start, without a blend.
        state_ = 0;
        blend_ = 1;
        from_ = controller->states[0].pose;
    }
}

Object& Animator::Target() {
    Object* t = target.Get();
    return t ? *t : GetObject();
}

void Animator::SetInteger(std::string_view name, int value) {
    Bind();
    auto it = ints_.find(name);
    if (it == ints_.end()) {
        Log::Error("Parameter '" + std::string(name) + "' does not exist.");
        return;
    }
    it->second = value;
}

int Animator::GetInteger(std::string_view name) {
    Bind();
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

void Animator::SetFloat(std::string_view name, float value) {
    Bind();
    auto it = floats_.find(name);
    if (it == floats_.end()) {
        Log::Error("Parameter '" + std::string(name) + "' does not exist.");
        return;
    }
    it->second = value;
}

float Animator::GetFloat(std::string_view name) {
    Bind();
    auto it = floats_.find(name);
    return it == floats_.end() ? 0 : it->second;
}

bool Animator::HasParameter(std::string_view name) {
    Bind();
    return ints_.find(name) != ints_.end() || floats_.find(name) != floats_.end();
}

std::string Animator::CurrentStateName() {
    Bind();
    if (!controller || state_ < 0) return {};
    return controller->states[static_cast<std::size_t>(state_)].name;
}

// An unknown parameter fails the condition whatever the operator, NotEquals included. A name
// present as both integer and float is read as the integer.
bool Animator::Holds(const AnimCondition& c) const {
    float v = 0;
    if (auto i = ints_.find(c.parameter); i != ints_.end()) {
        v = static_cast<float>(i->second);
    } else if (auto f = floats_.find(c.parameter); f != floats_.end()) {
        v = f->second;
    } else {
        return false;
    }
    switch (c.op) {
        case AnimCondition::Op::Equals:
            return v == c.value;
        case AnimCondition::Op::NotEquals:
            return v != c.value;
        case AnimCondition::Op::Greater:
            return v > c.value;
        case AnimCondition::Op::Less:
            return v < c.value;
    }
    return false;
}

void Animator::Enter(int state) {
    // Blend from where the target is: the pose last written, unless something moved it since.
    Object& t = Target();
    from_ = written_ && t.TransformVersion() == writtenVersion_ ? current_ : PoseOf(t);
    state_ = state;
    time_ = 0;
    const float blend = controller->states[static_cast<std::size_t>(state)].blendTime;
    // Starting at 1 for a blend time of zero or less makes the pose apply at once and keeps
    // ApplyPose from dividing by that time.
    blend_ = blend > 0 ? 0 : 1;
}

void Animator::Update() {
    Advance(Time::DeltaTime());
}

void Animator::Advance(float dt) {
    Bind();
    if (!controller || state_ < 0) return;
    dt *= speed;
    for (const AnimTransition& t : controller->transitions) {
        // A transition into the current state is skipped, otherwise a condition that stays true
        // would restart the blend every frame.
        if (t.to == state_ || (t.from >= 0 && t.from != state_)) continue;
        if (t.to < 0 || t.to >= static_cast<int>(controller->states.size())) continue;
        // An empty condition list counts as holding, so such a transition fires as soon as its
        // source state matches.
        if (std::all_of(t.conditions.begin(), t.conditions.end(),
                        [&](const AnimCondition& c) { return Holds(c); })) {
            Enter(t.to);
            break;
        }
    }
    ApplyPose(dt);
}

void Animator::ApplyPose(float dt) {
    const AnimState& s = controller->states[static_cast<std::size_t>(state_)];
    time_ += dt;
    if (blend_ < 1) blend_ = std::min(1.0f, blend_ + dt / s.blendTime);
    const float k = Smooth(blend_);
    AnimPose p;
    p.localPosition = glm::mix(from_.localPosition, s.pose.localPosition, k);
    // Angles mix component by component, not along the shortest turn: from 350 to 10 degrees the
    // halfway point is 180.
    p.localEuler = glm::mix(from_.localEuler, s.pose.localEuler, k);
    p.localScale = glm::mix(from_.localScale, s.pose.localScale, k);
    if (s.pulseAmount != 0 && s.pulsePeriod > 0) {
        // The phase rises from 0 to 1 at half the period and falls back. With amount 0.1 and
        // period 2 the scale is multiplied by 1.1 at one second and by 1 again at two.
        const float phase = 0.5f - 0.5f * std::cos(6.2831853f * time_ / s.pulsePeriod);
        p.localScale *= 1 + s.pulseAmount * phase;
    }
    Object& t = Target();
    // A resting pose that is already in place is not written again: colliders on the target
    // are then not re-synced every frame.
    const bool same = written_ && t.TransformVersion() == writtenVersion_ &&
                      p.localPosition == current_.localPosition &&
                      p.localEuler == current_.localEuler && p.localScale == current_.localScale;
    if (same) return;
    t.SetLocalPosition(p.localPosition);
    t.SetLocalEulerAngles(p.localEuler);
    t.SetLocalScale(p.localScale);
    current_ = p;
    written_ = true;
    // Read after all three setters, so that the animator's own writes are not mistaken for an
    // outside move.
    writtenVersion_ = t.TransformVersion();
}

}  // namespace engine
