/*
 * Runs an animator's state machine one frame at a time and reads the resulting pose back from the
 * object's local transform. A test attaches a controller, sets parameters and then runs frames,
 * because a parameter change shows in the state only once a frame has been run. Timing is in steps
 * of 1/60 second, so frame counts translate directly into blend progress.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// A gate that opens on "Index" 1 and closes on 0, and lifts faster with "Speed" above 1.
std::shared_ptr<AnimatorController> Gate() {
    auto c = std::make_shared<AnimatorController>();
    // A state holds a position, rotation, scale and blend time in seconds. Transitions refer to
    // states by their index in this list, so reordering it changes the gate.
    c->states = {{"Closed", {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, 0.5f},
                 {"Open", {{0, 1, 0}, {0, 0, 90}, {1, 1, 1}}, 0.5f},
                 {"Wide", {{0, 2, 0}, {0, 0, 90}, {2, 2, 2}}, 0}};
    // From, to and conditions; -1 as the origin stands for any state.
    c->transitions = {{0, 1, {{"Index", AnimCondition::Op::Equals, 1}}},
                      {-1, 0, {{"Index", AnimCondition::Op::Equals, 0}}},
                      {1, 2, {{"Speed", AnimCondition::Op::Greater, 1.5f}}}};
    c->ints["Index"] = 0;
    c->floats["Speed"] = 1;
    return c;
}

class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::Clear(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1.0 / 60);
    }
    // Declared before the gate, which is created in it; members are built in this order.
    Engine engine;
    Object& gate = Object::Create("Gate");
    Animator& anim = gate.AddComponent<Animator>();
};

TEST_F(AnimatorTest, IntegerParameterDrivesTheStatesAndBlendsThePose) {
    anim.controller = Gate();  // set after the component was created
    Frames(1);
    EXPECT_EQ(anim.CurrentStateName(), "Closed");
    anim.SetInteger("Index", 1);
    Frames(1);
    EXPECT_EQ(anim.CurrentStateName(), "Open");
    EXPECT_TRUE(anim.IsInTransition());
    // Fifteen frames in all are 0.25 of the 0.5 seconds, so y is about halfway from 0 to 1.
    Frames(14);  // a quarter of a second: on the way
    EXPECT_GT(gate.LocalPosition().y, 0.2f);
    EXPECT_LT(gate.LocalPosition().y, 0.8f);
    Frames(30);
    EXPECT_FALSE(anim.IsInTransition());
    EXPECT_FLOAT_EQ(gate.LocalPosition().y, 1);
    EXPECT_NEAR(gate.LocalEulerAngles().z, 90, 1e-3);
    anim.SetInteger("Index", 0);  // from any state
    Frames(40);
    EXPECT_EQ(anim.CurrentStateName(), "Closed");
    EXPECT_NEAR(gate.LocalPosition().y, 0, 1e-5);
}

TEST_F(AnimatorTest, FloatParametersAndUnknownNames) {
    anim.controller = Gate();
    anim.SetInteger("Index", 1);
    Frames(40);
    anim.SetFloat("Speed", 2);
    Frames(1);
    EXPECT_EQ(anim.CurrentStateName(), "Wide");
    EXPECT_EQ(gate.LocalScale(), Vec3(2));  // no blend time: at once
    // An unknown name is logged and not created, so reading it back gives 0.
    anim.SetInteger("Missing", 3);
    EXPECT_TRUE(Log::Contains("Parameter 'Missing' does not exist."));
    EXPECT_EQ(anim.GetInteger("Missing"), 0);
}

TEST_F(AnimatorTest, HoldsWhilePausedAndWhenDisabled) {
    anim.controller = Gate();
    Frames(1);
    anim.SetInteger("Index", 1);
    Time::SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(gate.LocalPosition().y, 0);
    Time::SetTimeScale(1);
    // Ten frames are a third of the blend, so disabling catches the gate in mid-movement.
    Frames(10);
    const float y = gate.LocalPosition().y;
    anim.SetEnabled(false);
    Frames(60);
    EXPECT_EQ(gate.LocalPosition().y, y);
}

TEST_F(AnimatorTest, APulseBreathesTheScale) {
    auto c = std::make_shared<AnimatorController>();
    AnimState pulse{"Pulse", {}, 0};
    pulse.pulseAmount = 0.1f;
    pulse.pulsePeriod = 1;
    c->states = {pulse};
    anim.controller = c;
    Frames(30);  // half a period: the peak
    EXPECT_NEAR(gate.LocalScale().x, 1.1f, 0.01f);
    Frames(30);
    EXPECT_NEAR(gate.LocalScale().x, 1.0f, 0.01f);
}

}  // namespace
}  // namespace engine
