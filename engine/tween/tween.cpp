/*
 * Animates an object's position, local position or local scale toward a target over time. The free
 * functions at the end turn each request into an axis mask and a target vector and pass it to the
 * current engine's runner, which keeps it in a vector. Once a frame Step walks that vector and
 * Advance moves one entry along, using Read and Write to reach the object. Cancelling only sets a
 * done flag; entries are removed at the end of Step, which keeps indices steady while completion
 * calls run.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Sums of frame times are compared with a little slack, as the engine's timers do.
constexpr double kSlack = 1e-6;

double Clock(bool unscaled) {
    return unscaled ? Time::UnscaledTime() : Time::GameTime();
}

// An empty reference (never set) as opposed to one whose object has died since.
bool Unset(const Ref<Object>& ref) {
    // Two weak pointers are equivalent when neither orders before the other. An expired one still
    // refers to its control block and so differs from an empty one, which a plain expired() test
    // could not tell.
    const std::weak_ptr<Object> empty;
    const auto& w = ref.Weak();
    return !w.owner_before(empty) && !empty.owner_before(w);
}

}  // namespace

TweenRunner::TweenRunner() {
    Engine::Current().AddHook(FramePhase::AfterRoutines, [this] { Step(); });
}

// Cleans the options once so that Advance need not check them: axis bits outside XYZ are dropped
// and a negative delay or time becomes 0. Appending keeps the vector in creation order, which
// decides whose write comes last when tweens overlap.
TweenHandle TweenRunner::Add(Object& obj, Property property, unsigned axes, Vec3 to,
                             TweenOptions opts) {
    Tween t{};
    t.id = nextId_++;
    t.obj = Ref<Object>(&obj);
    t.property = property;
    t.axes = axes & XYZ;
    t.to = to;
    t.startedAt = Clock(opts.ignoreTimeScale);
    t.frame = Time::FrameCount();
    t.delay = std::max(opts.delay, 0.0f);
    t.time = std::max(opts.time, 0.0f);
    t.ease = Easing::Resolve(opts.easing);
    t.ignoreTimeScale = opts.ignoreTimeScale;
    if (!opts.onComplete.empty()) {
        // A target that has already died is not unset, so it is kept as it is and the animated
        // object does not get its call.
        t.completeTarget = Unset(opts.onCompleteTarget) ? Ref<Object>(&obj) : opts.onCompleteTarget;
        t.onComplete = std::move(opts.onComplete);
        t.onCompleteArg = std::move(opts.onCompleteArg);
    }
    tweens_.push_back(std::move(t));
    return TweenHandle{tweens_.back().id};
}

void TweenRunner::Cancel(TweenHandle handle) {
    for (auto& t : tweens_) {
        if (t.id == handle.id) t.done = true;
    }
}

void TweenRunner::CancelAll(const Object& obj) {
    for (auto& t : tweens_) {
        if (t.obj.Get() == &obj) t.done = true;
    }
}

bool TweenRunner::IsTweening(const Object& obj) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const Tween& t) { return !t.done && t.obj.Get() == &obj; });
}

std::size_t TweenRunner::Count() const {
    return static_cast<std::size_t>(std::count_if(
        tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.done && t.obj.Alive(); }));
}

void TweenRunner::Step() {
    // Completion calls may add tweens (stepped from the next frame on) or cancel some; nothing
    // is held across a call, and finished entries are removed at the end.
    const std::size_t n = tweens_.size();
    // A completion call can grow the vector, and n keeps the new entries out of this pass; the
    // second test covers a vector that became shorter.
    for (std::size_t i = 0; i < n && i < tweens_.size(); ++i) {
        Tween& t = tweens_[i];
        if (t.done) continue;
        if (!t.obj.Alive()) {
            t.done = true;
            continue;
        }
        if (!Advance(t)) continue;
        // Set before the call, so that IsTweening and Count already leave this tween out when the
        // receiver asks.
        t.done = true;
        if (t.onComplete.empty()) continue;
        // Copies, because a tween added during the call may reallocate the vector and leave t
        // dangling.
        const Ref<Object> target = t.completeTarget;
        const std::string method = t.onComplete;
        const CallArg arg = t.onCompleteArg;
        if (Object* o = target.Get()) o->SendMessage(method, arg, /*requireReceiver=*/true);
    }
    std::erase_if(tweens_, [](const Tween& t) { return t.done; });
}

bool TweenRunner::Advance(Tween& t) {
    if (Time::FrameCount() <= t.frame) return false;
    // Step has just checked that the object is alive, so Get is not tested here.
    Object& obj = *t.obj.Get();
    const double elapsed = Clock(t.ignoreTimeScale) - t.startedAt;
    if (!t.started) {
        if (elapsed + kSlack < t.delay) return false;
        t.started = true;
        t.from = Read(obj, t.property);
    }
    const double run = elapsed - t.delay;
    // A time of 0 ends here on the first step past the delay, so the division below has a time
    // above 0.
    if (run + kSlack >= t.time) {
        Write(obj, t.property, t.axes, t.to);
        return true;
    }
    // With delay 0.5 and time 2, an elapsed 1.5 gives run 1 and progress 0.5. The clamp also lifts
    // the slightly negative run that the slack lets through.
    const float progress = std::clamp(static_cast<float>(run / t.time), 0.0f, 1.0f);
    Write(obj, t.property, t.axes, t.from + (t.to - t.from) * t.ease(progress));
    return false;
}

Vec3 TweenRunner::Read(const Object& obj, Property property) {
    switch (property) {
        case Property::Position:
            return obj.Position();
        case Property::LocalPosition:
            return obj.LocalPosition();
        case Property::LocalScale:
            return obj.LocalScale();
    }
    return Vec3(0);
}

void TweenRunner::Write(Object& obj, Property property, unsigned axes, const Vec3& value) {
    // Starts from the current value, so axes outside the mask are written back unchanged. Bit i
    // stands for component i: XY is 3, which sets v[0] and v[1] and leaves v[2].
    Vec3 v = Read(obj, property);
    for (int i = 0; i < 3; ++i) {
        if (axes & (1u << i)) v[i] = value[i];
    }
    switch (property) {
        case Property::Position:
            obj.SetPosition(v);
            break;
        case Property::LocalPosition:
            obj.SetLocalPosition(v);
            break;
        case Property::LocalScale:
            obj.SetLocalScale(v);
            break;
    }
}

namespace {

using Property = TweenRunner::Property;

TweenHandle Add(Object& obj, Property property, unsigned axes, Vec3 to, TweenOptions&& opts) {
    return Engine::Current().Service<TweenRunner>().Add(obj, property, axes, to, std::move(opts));
}

}  // namespace

TweenHandle MoveTo(Object& obj, Vec3 target, TweenOptions opts) {
    return Add(obj, Property::Position, TweenRunner::XYZ, target, std::move(opts));
}
TweenHandle MoveToLocal(Object& obj, Vec3 target, TweenOptions opts) {
    return Add(obj, Property::LocalPosition, TweenRunner::XYZ, target, std::move(opts));
}
// The 0 for z only fills the vector; the XY mask keeps it from reaching the object. The
// single-axis calls below rely on their masks in the same way.
TweenHandle MoveXY(Object& obj, Vec2 target, TweenOptions opts) {
    return Add(obj, Property::Position, TweenRunner::XY, Vec3(target, 0), std::move(opts));
}
TweenHandle MoveLocalXY(Object& obj, Vec2 target, TweenOptions opts) {
    return Add(obj, Property::LocalPosition, TweenRunner::XY, Vec3(target, 0), std::move(opts));
}
TweenHandle MoveX(Object& obj, float x, TweenOptions opts) {
    return Add(obj, Property::Position, TweenRunner::X, Vec3(x, 0, 0), std::move(opts));
}
TweenHandle MoveY(Object& obj, float y, TweenOptions opts) {
    return Add(obj, Property::Position, TweenRunner::Y, Vec3(0, y, 0), std::move(opts));
}
TweenHandle MoveZ(Object& obj, float z, TweenOptions opts) {
    return Add(obj, Property::Position, TweenRunner::Z, Vec3(0, 0, z), std::move(opts));
}
TweenHandle MoveLocalX(Object& obj, float x, TweenOptions opts) {
    return Add(obj, Property::LocalPosition, TweenRunner::X, Vec3(x, 0, 0), std::move(opts));
}
TweenHandle MoveLocalY(Object& obj, float y, TweenOptions opts) {
    return Add(obj, Property::LocalPosition, TweenRunner::Y, Vec3(0, y, 0), std::move(opts));
}
TweenHandle MoveLocalZ(Object& obj, float z, TweenOptions opts) {
    return Add(obj, Property::LocalPosition, TweenRunner::Z, Vec3(0, 0, z), std::move(opts));
}
TweenHandle ScaleTo(Object& obj, Vec3 target, TweenOptions opts) {
    return Add(obj, Property::LocalScale, TweenRunner::XYZ, target, std::move(opts));
}
TweenHandle ScaleXY(Object& obj, Vec2 target, TweenOptions opts) {
    return Add(obj, Property::LocalScale, TweenRunner::XY, Vec3(target, 0), std::move(opts));
}

// Queries and cancels make no runner where none exists yet (an engine being torn down).
void CancelTweens(Object& obj) {
    if (!Engine::HasCurrent()) return;
    if (auto* r = Engine::Current().FindService<TweenRunner>()) r->CancelAll(obj);
}
void Cancel(TweenHandle handle) {
    if (!Engine::HasCurrent()) return;
    if (auto* r = Engine::Current().FindService<TweenRunner>()) r->Cancel(handle);
}
bool IsTweening(const Object& obj) {
    if (!Engine::HasCurrent()) return false;
    const auto* r = Engine::Current().FindService<TweenRunner>();
    return r && r->IsTweening(obj);
}

}  // namespace engine
