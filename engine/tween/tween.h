#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/tween/easing.h"

namespace engine {

// Identifies one tween for Cancel; id 0 is no tween.
struct TweenHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TweenHandle&) const = default;
};

struct TweenOptions {
    float time = 0;
    float delay = 0;
    std::string easing = "linear";
    // Called by name (SendMessage, receiver required) when the tween ends. With no target given
    // it goes to the animated object; a target given but destroyed by then gets no call.
    Ref<Object> onCompleteTarget;
    std::string onComplete;
    CallArg onCompleteArg;
    bool ignoreTimeScale = false;  // run on unscaled time, through pauses
};

// Runs the tweens of one engine: a frame hook in the routines' step advances them on game time,
// so they hold at time scale 0. A tween never advances in the frame that created it (like a
// delayed call); its start value is read when its delay has run out; at its end the target value
// is set exactly and the completion call made. Tweens of destroyed objects are dropped; those
// of inactive objects keep running. A new tween does not stop an older one on the same object
// and property: both write every step, the newer last. Cancel first where that matters.
class TweenRunner {
  public:
    enum class Property { Position, LocalPosition, LocalScale };
    // Which axes a tween writes; the others keep whatever value they have at each step.
    enum Axes : unsigned { X = 1, Y = 2, Z = 4, XY = X | Y, XYZ = X | Y | Z };

    TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    TweenHandle Add(Object& obj, Property property, unsigned axes, Vec3 to, TweenOptions opts);
    void Cancel(TweenHandle handle);
    void CancelAll(const Object& obj);
    bool IsTweening(const Object& obj) const;
    std::size_t Count() const;  // live tweens

    // One tween step: the frame hook calls it.
    void Step();

  private:
    struct Tween {
        std::uint64_t id;
        Ref<Object> obj;
        Property property;
        unsigned axes;
        Vec3 from{0};
        Vec3 to;
        double startedAt;  // clock reading at creation
        std::int64_t frame;
        float delay;
        float time;
        Easing::Fn ease;
        bool ignoreTimeScale;
        bool started = false;
        bool done = false;
        Ref<Object> completeTarget;
        std::string onComplete;
        CallArg onCompleteArg;
    };

    static Vec3 Read(const Object& obj, Property property);
    static void Write(Object& obj, Property property, unsigned axes, const Vec3& value);
    // Advances one tween; returns true when it has just ended and its completion is due.
    static bool Advance(Tween& t);

    std::vector<Tween> tweens_;
    std::uint64_t nextId_ = 1;
};

// The calls game code makes; each runs on the current engine's tween runner.
TweenHandle MoveTo(Object& obj, Vec3 target, TweenOptions opts);
TweenHandle MoveToLocal(Object& obj, Vec3 target, TweenOptions opts);
TweenHandle MoveXY(Object& obj, Vec2 target, TweenOptions opts);
TweenHandle MoveLocalXY(Object& obj, Vec2 target, TweenOptions opts);
TweenHandle MoveX(Object& obj, float x, TweenOptions opts);
TweenHandle MoveY(Object& obj, float y, TweenOptions opts);
TweenHandle MoveZ(Object& obj, float z, TweenOptions opts);
TweenHandle MoveLocalX(Object& obj, float x, TweenOptions opts);
TweenHandle MoveLocalY(Object& obj, float y, TweenOptions opts);
TweenHandle MoveLocalZ(Object& obj, float z, TweenOptions opts);
TweenHandle ScaleTo(Object& obj, Vec3 target, TweenOptions opts);
TweenHandle ScaleXY(Object& obj, Vec2 target, TweenOptions opts);
void CancelTweens(Object& obj);
void Cancel(TweenHandle handle);
bool IsTweening(const Object& obj);

}  // namespace engine
