/*
 * Steps a real engine in frames of 1/60 s and checks how an orbit camera turns drags, aim, limits,
 * kicks and sway into a yaw and a pitch. Scripted pointer events or fields are set, a frame
 * carries them to the components, and the tests then read the drag vector, the target angles
 * (rotationXtemp, rotationYtemp) or the eased ones that follow them (rotationX, rotationY). The
 * table of limits calls the clamp functions directly and needs no frame.
 */
#include "game/vehicle/rotation_controller.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/screen.h"
#include "game/vehicle/input_controller_mobile.h"
#include "game/vehicle/touch_screen_val.h"

namespace game {
namespace {

using engine::Vec2;

class OrbitTest : public ::testing::Test {
  protected:
    // The height matters to the drag tests: pointers count y from the bottom and the drag reader
    // from the top, so a pointer at y 700 reads as 800 - 700 = 100.
    void SetUp() override { engine::Screen::SetSize(1000, 800); }
    void TearDown() override { engine::Time::SetTimeScale(1); }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1.0 / 60);
    }
    // Runs one frame before returning, so the component has already been stepped with its default
    // fields when a test changes them. A test that needs its fields in place for the first frame
    // builds the object itself.
    RotationController& Pivot() {
        engine::Object& o = engine::Object::Create("Pivot");
        auto& r = o.AddComponent<RotationController>();
        Frame();
        return r;
    }

    // Declared before the input, so it is built first and destroyed last. Sharing the namespace's
    // name is harmless: before :: only namespaces, types and templates are looked up.
    engine::Engine engine;
    engine::ScriptedInput hands;
};

TEST_F(OrbitTest, AFingerHeldStillAfterADragGivesHalvingVectors) {
    TouchScreenVal drag;
    // The reader is called once a frame, as the input controller does.
    hands.PointerDown({100, 700}, engine::kMousePointerId);
    Frame();
    EXPECT_EQ(drag.OnDragDirection(true), Vec2(0, 0)) << "the press sets the anchor";
    EXPECT_EQ(drag.controllerPositionTemp, Vec2(100, 100)) << "origin at the top-left";
    hands.PointerMove({180, 660}, engine::kMousePointerId);
    Frame();
    EXPECT_EQ(drag.OnDragDirection(true), Vec2(80, 40));
    // Each read leaves half the vector for the next: (80, 40), then (40, 20), (20, 10) and (10,
    // 5).
    for (float share : {0.5f, 0.25f, 0.125f}) {
        Frame();
        EXPECT_EQ(drag.OnDragDirection(true), Vec2(80, 40) * share);
    }
    // Without fixdrag the anchor stays put.
    TouchScreenVal still;
    // The anchor goes right under the held pointer, 800 - 660 = 140 from the top, so this second
    // reader gives zero although it never saw the press.
    still.controllerPositionTemp = {180, 140};
    EXPECT_EQ(still.OnDragDirection(false), Vec2(0, 0));
    Frame();
    hands.PointerUp({180, 660}, engine::kMousePointerId);
    Frame();
    EXPECT_EQ(drag.OnDragDirection(true), Vec2(0, 0)) << "released";
}

TEST_F(OrbitTest, TheInputControllerScalesTheDragAndSetsTheFrameRate) {
    engine::Object& o = engine::Object::Create("Pivot");
    auto& rot = o.AddComponent<RotationController>();
    auto& in = o.AddComponent<InputControllerMobile>();
    Frame();
    EXPECT_EQ(in.RController.Get(), &rot);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    hands.PointerDown({500, 400}, 0);  // a finger drives the primary pointer too
    Frame();
    hands.PointerMove({520, 410}, 0);  // right and up
    Frame();
    EXPECT_FLOAT_EQ(rot.mouseDirection.x, 20 * in.TouchSensMult);
    // Moving up shrinks y as the drag reader counts it, so the controller has to turn the sign
    // round for this to be +10 times the multiplier.
    EXPECT_FLOAT_EQ(rot.mouseDirection.y, 10 * in.TouchSensMult) << "up looks up";
}

// The orbit view comes up (its pivot is shown) under a finger already down, on the gas pedal
// say: the camera starts from where the finger is, not from an anchor of an earlier drag; the
// whole screen still turns it.
TEST_F(OrbitTest, AViewThatComesUpUnderAHeldFingerDoesNotJump) {
    engine::Object& o = engine::Object::Create("Pivot");
    auto& rot = o.AddComponent<RotationController>();
    auto& in = o.AddComponent<InputControllerMobile>();
    Frame();
    hands.PointerDown({100, 100}, 0);  // an earlier drag leaves its anchor
    Frame();
    hands.PointerMove({150, 120}, 0);
    Frame();
    // Switched off before the release, so the pivot does not see the finger lift and the old
    // anchor is still there for the cases below.
    o.SetActive(false);  // another view
    hands.PointerUp({150, 120}, 0);
    Frame();
    for (const bool seenDown : {false, true}) {
        SCOPED_TRACE(seenDown ? "the pivot saw the finger go down" : "the pivot was off");
        if (seenDown) o.SetActive(true);
        hands.PointerDown({900, 100}, 1);  // the gas
        Frame(3);
        o.SetActive(false);
        hands.PointerMove({600, 400}, 1);  // slid while another view was up
        Frame();
        o.SetActive(true);  // the orbit view
        // The first frame back must give no turn although the finger moved by (-300, 300)
        // meanwhile; the next 20 pixels count in full.
        Frame();
        EXPECT_EQ(rot.mouseDirection, Vec2(0, 0));
        hands.PointerMove({620, 400}, 1);
        Frame();
        EXPECT_FLOAT_EQ(rot.mouseDirection.x, 20 * in.TouchSensMult);
        EXPECT_FLOAT_EQ(rot.mouseDirection.y, 0);
        hands.PointerUp({620, 400}, 1);
        Frame(10);
        o.SetActive(false);
    }
}

TEST_F(OrbitTest, ThePitchJumpsToTheHardLimitPastAThreshold) {
    RotationController& r = Pivot();
    r.clamYMin = -30;
    r.clamYMax = 30;
    r.clamXMin = -360;
    r.clamXMax = 360;
    for (float sign : {1.0f, -1.0f}) {
        // Both the eased pitch and its target go back to level, or the second sign would start
        // from the first one's limit.
        r.rotationY = r.rotationYtemp = 0;
        r.Aim(0, sign * 31.0f / 15);  // the target rises past 30 in one frame
        Frame();
        EXPECT_FLOAT_EQ(r.rotationYtemp, sign * 60);
        r.Aim(0, 0);
        int frames = 0;
        // The eased pitch must stay within 30 until it lands on 60, with no value between. The cap
        // of 20 frames ends the loop if it never gets there.
        while (std::abs(r.rotationY) < 60 && frames < 20) {
            EXPECT_LE(std::abs(r.rotationY), 30);
            Frame();
            ++frames;
        }
        EXPECT_FLOAT_EQ(r.rotationY, sign * 60) << "jumps once it passes the threshold";
    }
}

TEST_F(OrbitTest, TheLimitRulesByTable) {
    // The inner limits are lo and hi. Past them yaw stops at the inner limit while pitch goes to
    // the outer one: 45 with an inner limit of 30 gives yaw 30 but pitch 60. An angle exactly on
    // the limit, as in the last row, stays.
    struct Case {
        float angle, min, max, lo, hi, yaw, pitch;
    } cases[] = {
        {10, -360, 360, 0, 0, 0, 60},  // the default first limits
        {-5, -60, 60, -30, 30, -5, -5},    {45, -60, 60, -30, 30, 30, 60},
        {-45, -60, 60, -30, 30, -30, -60}, {0, -60, 60, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(RotationController::ClampAngle(c.angle, c.min, c.max, c.lo, c.hi), c.yaw)
            << c.angle;
        // Pitch gets fixed outer limits here, so a row's min and max bear on the yaw alone.
        EXPECT_FLOAT_EQ(RotationController::ClampAngleY(c.angle, -60, 60, c.lo, c.hi), c.pitch)
            << c.angle;
    }
}

TEST_F(OrbitTest, TheYawWrapsToZeroAtAFullTurn) {
    RotationController& r = Pivot();
    // Limits wider than a turn keep the target of 380 from being cut. A third of the way from 359
    // to 380 is 366, past 360, so value and target both return to zero together.
    r.clamXMin = -720;
    r.clamXMax = 720;
    r.rotationX = 359;
    r.rotationXtemp = 380;
    Frame();
    EXPECT_FLOAT_EQ(r.rotationX, 0);
    EXPECT_FLOAT_EQ(r.rotationXtemp, 0);
    r.rotationX = -359;
    r.rotationXtemp = -380;
    Frame();
    EXPECT_FLOAT_EQ(r.rotationX, 0);
}

TEST_F(OrbitTest, AStunKicksThePitchAndDecays) {
    RotationController& r = Pivot();
    r.Stun(10);
    Frame();
    // A frame takes off a twentieth of the kick: 10, 9.5, 9.025.
    EXPECT_FLOAT_EQ(r.stunY, 9.5f);
    Frame();
    EXPECT_FLOAT_EQ(r.stunY, 9.5f - 9.5f / 20);
    // The kick shows in the orientation: looking up tips the forward axis upwards.
    const engine::Vec3 forward = r.GetObject().LocalRotation() * engine::Vec3(0, 0, 1);
    EXPECT_GT(forward.y, 0);
}

TEST_F(OrbitTest, HoldingTheBreathDoesNothingWithoutSway) {
    RotationController& r = Pivot();
    r.Holdbreath(0.1f);
    Frame(30);
    EXPECT_FLOAT_EQ(r.rotationX, 0);
    EXPECT_FLOAT_EQ(r.rotationY, 0);
    EXPECT_NEAR(r.breathHolderVal, 0.1f, 0.05f);
    r.Noise = true;
    // The limits are opened on both axes along with the sway, since the default first limits of
    // zero would hold the view still.
    r.clamXMin = r.clamYMin = -360;
    r.clamXMax = r.clamYMax = 360;
    Frame(60);
    EXPECT_NE(r.noisedeltaX, 0) << "with sway on, the view drifts";
}

TEST_F(OrbitTest, EasingStopsWhileTheGameIsPausedButTheKickDecays) {
    RotationController& r = Pivot();
    r.clamXMin = -360;
    r.clamXMax = 360;
    r.rotationXtemp = 90;
    r.Stun(10);
    engine::Time::SetTimeScale(0);
    Frame(5);
    EXPECT_FLOAT_EQ(r.rotationX, 0);
    EXPECT_LT(r.stunY, 10);
    engine::Time::SetTimeScale(1);
    Frame();
    // Exactly 90 / 3 in one frame, which also shows that the five paused frames added nothing.
    EXPECT_FLOAT_EQ(r.rotationX, 30) << "a third of the way, with delayMouse 3";
}

TEST_F(OrbitTest, TheStartKeepsTheOriginalOrientationAndTurnsAnotherObject) {
    engine::Object& o = engine::Object::Create("Pivot");
    o.SetLocalEulerAngles({0, 90, 0});
    engine::Object& other = engine::Object::Create("Other");
    auto& r = o.AddComponent<RotationController>();
    // Set before the first frame, so the start already knows the other object. The original 90
    // comes from the pivot itself, and the turned object ends at 90 + 30 / 3 = 100.
    r.ObjectToRotate = &other;
    r.clamXMin = -360;
    r.clamXMax = 360;
    r.rotationXtemp = 30;
    Frame();
    EXPECT_NEAR(o.LocalEulerAngles().y, 90, 0.01f) << "its own object is left";
    EXPECT_NEAR(other.LocalEulerAngles().y, 100, 0.05f) << "original 90 and a third of 30";
}

}  // namespace
}  // namespace game
