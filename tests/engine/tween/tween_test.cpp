/*
 * Runs tweens on a real Engine, frame by frame, and checks where the objects are, when completions
 * arrive and what pausing, cancelling and destroying do. A call such as MoveTo registers a tween
 * with the current engine's TweenRunner, engine.Frame steps it, and at its end the runner calls a
 * method by name on the completion target, where Receiver records it. Expected values come from
 * counting frames of 1/60 s. The log and the time scale outlive a single test, so the fixture
 * resets them around each one.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Durations in the tests are whole numbers of these frames: 0.1 s is 6, 0.25 s is 15 and 0.5 s is
// 30.
constexpr double kFrame = 1.0 / 60;

// Records the completion calls it gets, with the argument and the object's state at the call.
class Receiver : public Component {
  public:
    struct Call {
        std::string method;
        CallArg arg;
        // Copied during the call, so a test can tell whether the end value was already set when
        // the completion ran.
        Vec3 localPosition;
        Vec3 localScale;
    };
    std::vector<Call> calls;
    // Optional hook for tests that act from inside a completion. It runs for both methods, after
    // the call has been recorded.
    std::function<void()> onDone;

    void Done() { Record("Done", {}); }
    void DoneWith(int n) { Record("DoneWith", n); }
    // Makes the two methods callable by the strings that tests pass as onComplete.
    ENGINE_CALLABLE(Receiver, Done, DoneWith)

  private:
    void Record(const char* method, CallArg arg) {
        // Recorded before the hook runs, so the hook can read calls.size() to learn which call it
        // is in.
        calls.push_back({method, arg, GetObject().LocalPosition(), GetObject().LocalScale()});
        if (onDone) onDone();
    }
};

// Compares exactly, without a tolerance: a finished tween has to hold its target value itself, not
// a blend that rounds close to it.
void ExpectVec(const Vec3& actual, const Vec3& expected, const std::string& what = "") {
    EXPECT_EQ(actual.x, expected.x) << what;
    EXPECT_EQ(actual.y, expected.y) << what;
    EXPECT_EQ(actual.z, expected.z) << what;
}

class TweenTest : public ::testing::Test {
  protected:
    // Many tests expect an empty log, which lines left by an earlier test would spoil.
    void SetUp() override { Log::Clear(); }
    // The scale is global, so a test that pauses time, or fails while paused, would otherwise
    // freeze the next one.
    void TearDown() override { Time::SetTimeScale(1); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kFrame);
    }
    TweenRunner& Runner() { return engine.Service<TweenRunner>(); }

    // Declared before obj because members are built in order and Object::Create needs a current
    // engine.
    Engine engine;
    // A reference to an object the engine owns; a test that destroys it must not touch it
    // afterwards.
    Object& obj = Object::Create("Panel");
};

// Each kind of tween, started before a frame: unchanged through its delay, not yet at its target
// one frame early, exactly at it once time + delay have passed.
TEST_F(TweenTest, ReachesTargetExactlyAtTimePlusDelay) {
    struct Case {
        const char* what;
        // Starting and reading are both stored as functions, so one loop can drive position and
        // scale tweens alike.
        std::function<TweenHandle(Object&, TweenOptions)> start;
        std::function<Vec3(const Object&)> read;
        // Axes the tween leaves alone are expected at their start value, so MoveXY to (5, 6) from
        // (1, 2, 3) ends at (5, 6, 3).
        Vec3 expected;
    };
    const Vec3 start(1, 2, 3);
    const Case cases[] = {
        {"MoveTo",
         [](Object& o, TweenOptions op) {
             return MoveTo(o, {10, 20, 30}, op);
         },
         &Object::Position,
         {10, 20, 30}},
        {"MoveToLocal",
         [](Object& o, TweenOptions op) {
             return MoveToLocal(o, {-4, 0.5f, 7}, op);
         },
         &Object::LocalPosition,
         {-4, 0.5f, 7}},
        {"MoveXY",
         [](Object& o, TweenOptions op) {
             return MoveXY(o, {5, 6}, op);
         },
         &Object::Position,
         {5, 6, 3}},
        {"MoveLocalXY",
         [](Object& o, TweenOptions op) {
             return MoveLocalXY(o, {0, -450}, op);
         },
         &Object::LocalPosition,
         {0, -450, 3}},
        {"MoveX",
         [](Object& o, TweenOptions op) { return MoveX(o, 9, op); },
         &Object::Position,
         {9, 2, 3}},
        {"MoveY",
         [](Object& o, TweenOptions op) { return MoveY(o, 9, op); },
         &Object::Position,
         {1, 9, 3}},
        {"MoveZ",
         [](Object& o, TweenOptions op) { return MoveZ(o, 9, op); },
         &Object::Position,
         {1, 2, 9}},
        {"MoveLocalX",
         [](Object& o, TweenOptions op) { return MoveLocalX(o, 7000, op); },
         &Object::LocalPosition,
         {7000, 2, 3}},
        {"MoveLocalY",
         [](Object& o, TweenOptions op) { return MoveLocalY(o, 470, op); },
         &Object::LocalPosition,
         {1, 470, 3}},
        {"MoveLocalZ",
         [](Object& o, TweenOptions op) { return MoveLocalZ(o, -1, op); },
         &Object::LocalPosition,
         {1, 2, -1}},
        {"ScaleTo",
         [](Object& o, TweenOptions op) {
             return ScaleTo(o, {0, 0, 0}, op);
         },
         &Object::LocalScale,
         {0, 0, 0}},
        {"ScaleXY",
         [](Object& o, TweenOptions op) {
             return ScaleXY(o, {100, 100}, op);
         },
         &Object::LocalScale,
         {100, 100, 3}},
    };
    for (const char* easing : {"linear", "bounce", "easeInCirc", "easeOutBack"}) {
        for (const auto& c : cases) {
            const std::string what = std::string(c.what) + " " + easing;
            // A fresh object for each case, so no result depends on where an earlier tween ended.
            Object& o = Object::Create(what);
            o.SetLocalPosition(start);
            o.SetLocalScale(start);
            // 0.25 s after 0.5 s: 30 frames of delay, 15 of movement.
            c.start(o, {.time = 0.25f, .delay = 0.5f, .easing = easing});
            Frames(30);
            ExpectVec(c.read(o), start, what + " during the delay");
            Frames(14);
            // Progress is 14/15 here, where none of the four curves equals 1. That matters for
            // bounce and easeOutBack, which reach or pass 1 earlier on their way.
            EXPECT_NE(c.read(o), c.expected) << what << " one frame early";
            EXPECT_TRUE(IsTweening(o)) << what;
            Frames(1);
            ExpectVec(c.read(o), c.expected, what + " at the end");
            EXPECT_FALSE(IsTweening(o)) << what;
            // Further frames must not write again or run past the target.
            Frames(10);
            ExpectVec(c.read(o), c.expected, what + " after the end");
        }
    }
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(TweenTest, FollowsTheEasingInBetween) {
    obj.SetLocalPosition({0, 0, 0});
    // After 30 of 60 frames the progress is 0.5 and its square gives 25; after 45 it is 0.75,
    // which gives 56.25.
    MoveToLocal(obj, {100, 0, 0}, {.time = 1, .easing = "easeInQuad"});
    Frames(30);
    EXPECT_NEAR(obj.LocalPosition().x, 25, 1e-3);
    Frames(15);
    EXPECT_NEAR(obj.LocalPosition().x, 56.25, 1e-3);
}

TEST_F(TweenTest, MovesInWorldSpaceUnderAParent) {
    Object& parent = Object::Create("Parent");
    parent.SetLocalPosition({100, 0, 0});
    Object& child = Object::Create("Child", &parent);
    // The target is a world position, so under a parent at x = 100 the child's local x has to
    // become 10 - 100 = -90. The checks allow a small tolerance for the conversion between the two
    // spaces.
    MoveTo(child, {10, 20, 0}, {.time = 0.5f});
    Frames(30);
    EXPECT_NEAR(child.Position().x, 10, 1e-4);
    EXPECT_NEAR(child.LocalPosition().x, -90, 1e-4);
    EXPECT_NEAR(child.Position().y, 20, 1e-4);
}

// The start is read when the delay runs out, so a move made during the delay is the start.
TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    obj.SetLocalPosition({0, 0, 0});
    MoveToLocal(obj, {100, 0, 0}, {.time = 1, .delay = 0.5f});
    Frames(10);
    obj.SetLocalPosition({50, 0, 0});
    Frames(20 + 30);  // delay over, then half of the move
    // Halfway from 50 to 100. A start read when the tween was created would give 50 instead.
    EXPECT_NEAR(obj.LocalPosition().x, 75, 1e-3);
}

// Axes a tween does not animate keep whatever they hold at each step, even when changed meanwhile.
TEST_F(TweenTest, PartialTweensKeepTheOtherAxes) {
    obj.SetLocalPosition({0, 0, 5});
    obj.SetLocalScale({1, 1, 7});
    MoveLocalXY(obj, {10, 10}, {.time = 1});
    ScaleXY(obj, {2, 2}, {.time = 1});
    Frames(30);
    // Only z changes; x and y are written back as they are. A tween that remembered z = 5 from its
    // start would undo this on its next step.
    obj.SetLocalPosition({obj.LocalPosition().x, obj.LocalPosition().y, -3});
    obj.SetLocalScale({obj.LocalScale().x, obj.LocalScale().y, 9});
    Frames(30);
    ExpectVec(obj.LocalPosition(), {10, 10, -3});
    ExpectVec(obj.LocalScale(), {2, 2, 9});
}

TEST_F(TweenTest, HoldsAtTimeScaleZero) {
    obj.SetLocalScale({0, 0, 0});
    ScaleTo(obj, {1, 1, 1}, {.time = 1, .delay = 0.5f});
    Object& other = Object::Create("Other");
    ScaleTo(other, {0, 0, 0}, {.time = 0.5f});
    // Puts the second tween halfway through its 30 frames, while the first is still in its delay.
    Frames(15);
    Time::SetTimeScale(0);
    const Vec3 held = other.LocalScale();
    // Two seconds of frames, enough to finish both tweens if either one still counted time.
    Frames(120);
    ExpectVec(other.LocalScale(), held, "a running tween holds");
    ExpectVec(obj.LocalScale(), {0, 0, 0}, "a delay holds");
    Time::SetTimeScale(1);
    // With the 15 frames before the pause, this makes the 30 that the second tween needs.
    Frames(15);
    ExpectVec(other.LocalScale(), {0, 0, 0});
    Frames(59);  // 15 + 15 + 59 running frames: one short of 1.5 s
    EXPECT_NE(obj.LocalScale(), Vec3(1, 1, 1));
    Frames(1);
    ExpectVec(obj.LocalScale(), {1, 1, 1});
}

TEST_F(TweenTest, IgnoringTimeScaleRunsThroughAPause) {
    obj.SetLocalScale({0, 0, 0});
    // The scale stays at zero for the whole test, so the tween can only finish by counting
    // unscaled time.
    Time::SetTimeScale(0);
    ScaleTo(obj, {1, 1, 1}, {.time = 0.5f, .ignoreTimeScale = true});
    Frames(30);
    ExpectVec(obj.LocalScale(), {1, 1, 1});
}

TEST_F(TweenTest, CompletionIsCalledByNameOnceOnTheMovedObject) {
    auto& rx = obj.AddComponent<Receiver>();
    MoveLocalY(obj, 470, {.time = 0.5f, .onComplete = "Done"});
    // One frame short of the 30 that 0.5 s takes.
    Frames(29);
    EXPECT_TRUE(rx.calls.empty());
    Frames(1);
    ASSERT_EQ(rx.calls.size(), 1u);
    EXPECT_EQ(rx.calls[0].localPosition.y, 470) << "the end value is set before the call";
    // Another second of frames shows that the completion does not repeat.
    Frames(60);
    EXPECT_EQ(rx.calls.size(), 1u);
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(TweenTest, CompletionGoesToTheGivenTargetWithItsArgument) {
    Object& selector = Object::Create("Selector");
    auto& rx = selector.AddComponent<Receiver>();
    // The moved object has a receiver too, so a completion sent to the wrong object would be
    // recorded here.
    auto& own = obj.AddComponent<Receiver>();
    MoveLocalXY(obj, {3, 4},
                {.time = 0.15f,
                 .easing = "bounce",
                 .onCompleteTarget = &selector,
                 .onComplete = "DoneWith",
                 .onCompleteArg = 7});
    Frames(9);
    ASSERT_EQ(rx.calls.size(), 1u);
    EXPECT_EQ(rx.calls[0].method, "DoneWith");
    EXPECT_EQ(rx.calls[0].arg, CallArg(7));
    EXPECT_TRUE(own.calls.empty());
}

TEST_F(TweenTest, CompletionWithoutReceiverIsLogged) {
    // The object has no component that could take the call. The missing receiver shows up as a log
    // line with the method's name, after the six frames of the tween.
    ScaleTo(obj, {1, 1, 1}, {.time = 0.1f, .onComplete = "FromBtnToR"});
    Frames(6);
    EXPECT_TRUE(Log::Contains("FromBtnToR")) << "the call requires a receiver";
}

TEST_F(TweenTest, CompletionOnADestroyedTargetIsDropped) {
    Object& target = Object::Create("Target");
    target.AddComponent<Receiver>();
    // The target goes away 5 frames into the 30. A destroyed target is not the same as none given:
    // with none, the call would go to the moved object.
    ScaleTo(obj, {2, 2, 2}, {.time = 0.5f, .onCompleteTarget = &target, .onComplete = "Done"});
    Frames(5);
    engine.DestroyImmediate(target);
    Frames(30);
    ExpectVec(obj.LocalScale(), {2, 2, 2}, "the tween itself still ends");
    EXPECT_TRUE(Log::Lines().empty()) << "and no call goes to the moved object instead";
}

// Chained moves: a completion starts the next ones (many, so that the runner's storage grows
// while it steps), and they run from the next frame on.
TEST_F(TweenTest, CompletionMayStartAndCancelTweens) {
    auto& rx = obj.AddComponent<Receiver>();
    std::vector<Object*> others;
    for (int i = 0; i < 64; ++i)
        others.push_back(&Object::Create("Other" + std::to_string(i)));
    rx.onDone = [&] {
        // The second completion comes from the tween started below; returning here ends the chain
        // instead of starting it again.
        if (rx.calls.size() > 1) return;
        for (Object* o : others)
            MoveLocalX(*o, 1, {.time = 0.1f});
        MoveLocalX(obj, 20, {.time = 0.1f, .onComplete = "Done"});
        // Cancels a tween started a moment earlier in this same callback, before it has had a
        // step, so its object has to stay at 0.
        CancelTweens(*others[0]);
    };
    MoveLocalX(obj, 10, {.time = 0.1f, .onComplete = "Done"});
    Frames(6);
    ASSERT_EQ(rx.calls.size(), 1u);
    // Still exactly 10: the follow-up tween started in this frame has not moved yet.
    EXPECT_EQ(obj.LocalPosition().x, 10);
    Frames(6);
    ASSERT_EQ(rx.calls.size(), 2u);
    EXPECT_EQ(obj.LocalPosition().x, 20);
    EXPECT_EQ(others[0]->LocalPosition().x, 0);
    EXPECT_EQ(others[63]->LocalPosition().x, 1);
    // Both finished and cancelled tweens have left the runner.
    EXPECT_EQ(Runner().Count(), 0u);
}

TEST_F(TweenTest, ZeroTimeCompletesOnTheNextStepAfterItsDelay) {
    auto& rx = obj.AddComponent<Receiver>();
    ScaleTo(obj, {0, 0, 0}, {.time = 0, .onComplete = "Done"});
    // Starting a tween never completes it on the spot, even with no time to run; it waits for a
    // step.
    EXPECT_TRUE(rx.calls.empty());
    Frames(1);
    ExpectVec(obj.LocalScale(), {0, 0, 0});
    EXPECT_EQ(rx.calls.size(), 1u);

    // With no duration, the delay alone decides: nothing for 29 frames, then the jump and the
    // completion together on the 30th.
    ScaleTo(obj, {1, 1, 1}, {.time = 0, .delay = 0.5f, .onComplete = "Done"});
    Frames(29);
    ExpectVec(obj.LocalScale(), {0, 0, 0});
    Frames(1);
    ExpectVec(obj.LocalScale(), {1, 1, 1});
    EXPECT_EQ(rx.calls.size(), 2u);
}

// Like a delayed call, a tween started during a frame first moves in the next one.
TEST_F(TweenTest, ATweenStartedInAFrameFirstMovesInTheNext) {
    struct Starter : Component {
        void Update() override {
            // Update runs again in later frames, and without the flag each one would start another
            // tween.
            if (started) return;
            started = true;
            // A zero time ends the move on its first step, so the position shows exactly which
            // frame that step fell in.
            MoveLocalX(GetObject(), 1, {.time = 0});
        }
        bool started = false;
    };
    obj.AddComponent<Starter>();
    Frames(1);
    EXPECT_EQ(obj.LocalPosition().x, 0);
    Frames(1);
    EXPECT_EQ(obj.LocalPosition().x, 1);
}

TEST_F(TweenTest, InactiveObjectsKeepTweening) {
    Object& parent = Object::Create("Page");
    Object& child = Object::Create("Part", &parent);
    // Turns off the child along with its parent, yet the runner goes on stepping the child's
    // tween.
    parent.SetActive(false);
    MoveToLocal(child, {0, 250, 0}, {.time = 0.25f});
    Frames(15);
    ExpectVec(child.LocalPosition(), {0, 250, 0});
}

TEST_F(TweenTest, DestroyedObjectsDropTheirTweens) {
    int completions = 0;
    obj.AddComponent<Receiver>().onDone = [&] { ++completions; };
    Object& child = Object::Create("Child", &obj);
    MoveToLocal(obj, {5, 5, 5}, {.time = 0.5f, .onComplete = "Done"});
    ScaleTo(child, {2, 2, 2}, {.time = 0.5f, .delay = 0.2f});
    Object& other = Object::Create("Other");
    MoveLocalX(other, 3, {.time = 0.5f});
    Frames(10);
    // The child's tween is counted as well, though after 10 frames it is still in its delay of 12.
    EXPECT_EQ(Runner().Count(), 3u);
    Destroy(obj);  // marked now, gone at the end of the next frame
    // Long enough for the other object's tween to finish, which leaves none. The child's tween
    // goes with it, since destroying the parent takes the child along.
    Frames(40);
    EXPECT_EQ(Runner().Count(), 0u);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(other.LocalPosition().x, 3);

    // Destroyed by another tween's completion, in the middle of a step.
    Object& a = Object::Create("A");
    Object& b = Object::Create("B");
    auto& killer = a.AddComponent<Receiver>();
    // Runs on the sixth frame, inside the runner's step, while b's tween still has six frames to
    // go.
    killer.onDone = [&] { engine.DestroyImmediate(b); };
    MoveLocalX(a, 1, {.time = 0.1f, .onComplete = "Done"});
    MoveLocalX(b, 1, {.time = 0.2f, .onComplete = "Done"});
    Frames(20);
    EXPECT_EQ(Runner().Count(), 0u);
    // The completion meant for b is dropped quietly, not attempted and reported as missing a
    // receiver.
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(TweenTest, CancelStopsTweensWithoutCompletion) {
    auto& rx = obj.AddComponent<Receiver>();
    obj.SetLocalScale({0, 0, 0});
    TweenHandle move = MoveLocalX(obj, 10, {.time = 0.5f, .onComplete = "Done"});
    ScaleTo(obj, {1, 1, 1}, {.time = 0.5f, .onComplete = "Done"});
    EXPECT_TRUE(move);
    EXPECT_TRUE(IsTweening(obj));
    Frames(15);
    // Halfway through, and by handle, so the scale tween on the same object is left alone.
    Cancel(move);
    const float x = obj.LocalPosition().x;
    Frames(15);
    EXPECT_EQ(obj.LocalPosition().x, x) << "the move stopped where it was";
    ExpectVec(obj.LocalScale(), {1, 1, 1}, "the scale ran on");
    // The one completion is the scale's.
    EXPECT_EQ(rx.calls.size(), 1u);

    MoveLocalX(obj, 10, {.time = 0.5f, .onComplete = "Done"});
    MoveLocalY(obj, 10, {.time = 0.5f, .delay = 1});
    // Takes both the running move and the one still waiting in its delay.
    CancelTweens(obj);
    EXPECT_FALSE(IsTweening(obj));
    // Two seconds, past the 1.5 s at which the delayed move would have ended.
    Frames(120);
    EXPECT_EQ(obj.LocalPosition().x, x);
    EXPECT_EQ(obj.LocalPosition().y, 0);
    EXPECT_EQ(rx.calls.size(), 1u);
    Cancel(TweenHandle{});  // no tween: nothing happens
}

// A second tween on the same property does not stop the first: both write, the newer last.
TEST_F(TweenTest, OverlappingTweensBothRun) {
    MoveLocalX(obj, 10, {.time = 1});
    MoveLocalX(obj, -10, {.time = 0.5f});
    Frames(30);
    // The older tween writes 5 in this frame, halfway to 10, and the newer one then overwrites it
    // with its end value.
    EXPECT_EQ(obj.LocalPosition().x, -10);
    Frames(30);
    EXPECT_EQ(obj.LocalPosition().x, 10);
}

TEST_F(TweenTest, UnknownEasingMovesLinearlyAndIsLogged) {
    MoveLocalX(obj, 100, {.time = 1, .easing = "easeInSomething"});
    // Already logged when the tween is created, before any frame has run.
    EXPECT_TRUE(Log::Contains("easeInSomething"));
    Frames(30);
    EXPECT_NEAR(obj.LocalPosition().x, 50, 1e-3);
}

TEST_F(TweenTest, OneRunnerPerEngine) {
    EXPECT_EQ(&engine.Service<TweenRunner>(), &engine.Service<TweenRunner>());
    EXPECT_FALSE(IsTweening(obj));
    {
        // A second engine while this one is current has its own runner and its own hook.
        Engine inner;
        // Created in the inner engine, which is the current one now, so only that engine's frames
        // can move it.
        Object& o = Object::Create("Inner");
        MoveLocalX(o, 1, {.time = 0.1f});
        EXPECT_TRUE(IsTweening(o));
        for (int i = 0; i < 6; ++i)
            inner.Frame(kFrame);
        EXPECT_EQ(o.LocalPosition().x, 1);
    }
}

}  // namespace
}  // namespace engine
