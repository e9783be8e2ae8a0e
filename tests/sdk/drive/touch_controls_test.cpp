#include "sdk/drive/touch_controls.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/ui_fixture.h"

namespace sdk::drive {
namespace {

using engine::Object;
using engine::Vec2;

// A gas pedal at (100, 100)-(300, 300) and a wheel of radius 150 centred at (1000, 400), on a
// canvas of one unit a pixel.
class TouchControlsTest : public engine::testing::UiTest {
  protected:
    TouchControlsTest() {
        gas = &Box("Gas", {100, 100}, {200, 200}).AddComponent<TouchButton>();
        brake = &Box("Brake", {400, 100}, {200, 200}).AddComponent<TouchButton>();
        wheel = &Box("Wheel", {850, 250}, {300, 300}).AddComponent<SteeringWheel>();
        Frame();
    }
    // A finger's position at an angle (degrees clockwise from straight up) round the wheel.
    static Vec2 OnRim(float degrees, float radius = 120) {
        const float a = glm::radians(degrees);
        return Vec2(1000, 400) + radius * Vec2(std::sin(a), std::cos(a));
    }
    // Drags a finger round the wheel from one angle to another in small steps.
    void TurnWheel(float from, float to, int id = 0, bool release = true) {
        input_.PointerDown(OnRim(from), id);
        Frame();
        const int steps = static_cast<int>(std::abs(to - from) / 10) + 1;
        for (int i = 1; i <= steps; ++i) {
            input_.PointerMove(OnRim(from + (to - from) * static_cast<float>(i) / steps), id);
            Frame();
        }
        if (release) {
            input_.PointerUp(OnRim(to), id);
            Frame();
        }
    }

    TouchButton* gas = nullptr;
    TouchButton* brake = nullptr;
    SteeringWheel* wheel = nullptr;
};

TEST_F(TouchControlsTest, APressRisesOverTheRiseTimeAndFallsOverTheFallTime) {
    input_.PointerDown({200, 200});
    Frame();
    EXPECT_TRUE(gas->Held());
    EXPECT_GT(gas->Value(), 0.0f);
    EXPECT_LT(gas->Value(), 0.2f) << "the first frame of a press is a light touch";
    Frame(static_cast<int>(gas->riseTime * 60) + 1);
    EXPECT_FLOAT_EQ(gas->Value(), 1.0f);
    input_.PointerUp({200, 200});
    Frame();
    EXPECT_FALSE(gas->Held());
    EXPECT_LT(gas->Value(), 1.0f);
    EXPECT_GT(gas->Value(), 0.0f) << "a release eases out";
    Frame(static_cast<int>(gas->fallTime * 60) + 1);
    EXPECT_FLOAT_EQ(gas->Value(), 0.0f);
}

TEST_F(TouchControlsTest, AQuickTapIsAGentleTouch) {
    float most = 0;
    input_.Click({200, 200});
    for (int i = 0; i < 10; ++i) {
        Frame();
        most = std::max(most, gas->Value());
    }
    EXPECT_GT(most, 0.0f);
    EXPECT_LT(most, 0.5f);
    EXPECT_FLOAT_EQ(gas->Value(), 0.0f);
}

TEST_F(TouchControlsTest, EachControlFollowsItsOwnFingerAndTheMouseIsOneFinger) {
    input_.PointerDown({200, 200}, engine::kMousePointerId);
    input_.PointerDown({500, 200}, 3);
    Frame(20);
    EXPECT_FLOAT_EQ(gas->Value(), 1.0f);
    EXPECT_FLOAT_EQ(brake->Value(), 1.0f);
    EXPECT_EQ(gas->Finger(), engine::kMousePointerId);
    EXPECT_EQ(brake->Finger(), 3);

    // A second finger on the held gas pedal changes nothing, and its release lets nothing go.
    input_.PointerDown({150, 150}, 4);
    Frame();
    input_.PointerUp({150, 150}, 4);
    Frame();
    EXPECT_TRUE(gas->Held());
    EXPECT_EQ(gas->Finger(), engine::kMousePointerId);

    // Lifting the brake finger leaves the gas held.
    input_.PointerUp({500, 200}, 3);
    Frame(20);
    EXPECT_FLOAT_EQ(gas->Value(), 1.0f);
    EXPECT_FLOAT_EQ(brake->Value(), 0.0f);
    input_.PointerUp({200, 200}, engine::kMousePointerId);
    Frame(20);
    EXPECT_FLOAT_EQ(gas->Value(), 0.0f);
}

// The gas pedal spans 100 to 300 with a margin of 40 % (80 pixels): a finger that drifts off it
// keeps it as far as 380, lets go beyond, and takes it again when it comes back onto it. It never
// passes to the brake beside it.
TEST_F(TouchControlsTest, APedalKeepsAFingerNearItAndLetsGoOfOneWellAway) {
    struct Step {
        Vec2 at;
        bool gas, brake;
    } steps[] = {
        {{200, 200}, true, false},   // pressed
        {{350, 200}, true, false},   // off the pedal, within the margin
        {{200, 370}, true, false},   // above it, within the margin
        {{390, 200}, false, false},  // well away: let go
        {{450, 200}, false, false},  // onto the brake: a finger the brake never had
        {{250, 200}, true, false},   // back onto the pedal it went down on
    };
    input_.PointerDown({200, 200}, 2);
    for (const Step& s : steps) {
        input_.PointerMove(s.at, 2);
        Frame();
        EXPECT_EQ(gas->Held(), s.gas) << s.at.x << ", " << s.at.y;
        EXPECT_EQ(brake->Held(), s.brake) << s.at.x << ", " << s.at.y;
    }
    input_.PointerUp({250, 200}, 2);
    Frame();
    EXPECT_FALSE(gas->Held());
}

// Two steering arrows side by side that hand a finger between them and let go of it at their
// edge: the one pressed is the one the finger is over now.
TEST_F(TouchControlsTest, AThumbRockedBetweenTheArrowsPressesTheOneItIsOver) {
    auto arrow = [&](const char* name, Vec2 at) {
        auto& b = Box(name, at, {200, 200}).AddComponent<TouchButton>();
        b.slideGroup = 1;
        b.holdMargin = 0;
        return &b;
    };
    TouchButton* left = arrow("Left", {100, 500});
    TouchButton* right = arrow("Right", {340, 500});
    Frame();
    int leftPresses = 0, rightPresses = 0, releases = 0;
    left->onPress.AddListener([&] { ++leftPresses; });
    right->onPress.AddListener([&] { ++rightPresses; });
    for (TouchButton* b : {left, right})
        b->onRelease.AddListener([&] { ++releases; });

    struct Step {
        Vec2 at;
        TouchButton* held;  // the one pressed now, or none
    } steps[] = {
        {{290, 600}, left},     // a pressed arrow is drawn smaller; its edge stays where it was
        {{320, 600}, nullptr},  // between them: neither
        {{400, 600}, right},    // onto the right
        {{200, 600}, left},     // straight back across
        {{700, 600}, nullptr},  // off onto the view: let go
        {{450, 650}, right},    // back onto an arrow of the pair
    };
    input_.PointerDown({200, 600}, 5);
    Frame();
    ASSERT_TRUE(left->Held());
    for (const Step& s : steps) {
        input_.PointerMove(s.at, 5);
        Frame();
        EXPECT_EQ(left->Held(), s.held == left) << s.at.x;
        EXPECT_EQ(right->Held(), s.held == right) << s.at.x;
        if (s.held) {
            EXPECT_EQ(s.held->Finger(), 5);
        }
    }
    Frame(20);
    EXPECT_FLOAT_EQ(right->Value(), 1.0f);
    EXPECT_FLOAT_EQ(left->Value(), 0.0f);
    input_.PointerUp({450, 650}, 5);
    Frame();
    EXPECT_FALSE(right->Held()) << "lifted over the arrow it slid onto";
    EXPECT_EQ(leftPresses, 2);
    EXPECT_EQ(rightPresses, 2);
    EXPECT_EQ(releases, 4);

    // A finger that went down on the view presses no arrow it slides onto.
    input_.PointerDown({700, 600}, 6);
    Frame();
    input_.PointerMove({200, 600}, 6);
    Frame();
    EXPECT_FALSE(left->Held());
    input_.PointerUp({200, 600}, 6);
    Frame();
}

TEST_F(TouchControlsTest, AButtonThatComesUnderAFingerAlreadyDownIsNotPressed) {
    // The pedal hidden under its finger and shown again while the finger moves on it.
    input_.PointerDown({200, 200}, 1);
    Frame();
    gas->GetObject().SetActive(false);
    Frame();
    gas->GetObject().SetActive(true);
    input_.PointerMove({210, 210}, 1);
    Frame();
    EXPECT_FALSE(gas->Held());
    // The brake moved under a finger that went down beside it.
    input_.PointerDown({700, 200}, 2);
    Frame();
    brake->GetObject().GetComponent<engine::RectTransform>()->anchoredPosition = {650, 100};
    input_.PointerMove({710, 210}, 2);
    Frame();
    EXPECT_FALSE(brake->Held());
}

TEST_F(TouchControlsTest, PressAndReleaseActionsRunOncePerPress) {
    int presses = 0, releases = 0;
    gas->onPress.AddListener([&] { ++presses; });
    gas->onRelease.AddListener([&] { ++releases; });
    input_.PointerDown({200, 200}, 0);
    Frame();
    input_.PointerDown({210, 210}, 1);  // a second finger on the same pedal
    Frame();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 0);
    input_.PointerUp({200, 200}, 0);
    Frame();
    EXPECT_EQ(releases, 1);
}

TEST_F(TouchControlsTest, APressedButtonLooksPressed) {
    auto* img = gas->GetComponent<engine::Image>();
    const engine::Color rest = img->color;
    input_.PointerDown({200, 200});
    Frame();
    EXPECT_LT(gas->GetObject().LocalScale().x, 1.0f);
    EXPECT_LT(img->color.r, rest.r);
    input_.PointerUp({200, 200});
    Frame();
    EXPECT_FLOAT_EQ(gas->GetObject().LocalScale().x, 1.0f);
    EXPECT_EQ(img->color, rest);
}

TEST_F(TouchControlsTest, AHiddenControlLetsGoAndReportsZeroAtOnce) {
    int releases = 0;
    gas->onRelease.AddListener([&] { ++releases; });
    input_.PointerDown({200, 200}, 0);
    TurnWheel(0, 90, 1, false);
    Frame(20);
    ASSERT_FLOAT_EQ(gas->Value(), 1.0f);
    ASSERT_GT(wheel->Value(), 0.2f);
    gas->GetObject().SetActive(false);
    wheel->GetObject().SetActive(false);
    EXPECT_EQ(gas->Value(), 0.0f);
    EXPECT_FALSE(gas->Held());
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(wheel->Value(), 0.0f);
    EXPECT_FALSE(wheel->Held());
    EXPECT_FLOAT_EQ(gas->GetObject().LocalScale().x, 1.0f) << "shown again, it looks at rest";
    gas->GetObject().SetActive(true);
    Frame(5);
    EXPECT_EQ(gas->Value(), 0.0f) << "the finger that held it before it was hidden is gone";
}

TEST_F(TouchControlsTest, AScriptedHoldPressesToItsValue) {
    gas->Hold(0.5f);
    Frame(30);
    EXPECT_FLOAT_EQ(gas->Value(), 0.5f);
    gas->Hold(7);  // kept within 0 to 1
    Frame(30);
    EXPECT_FLOAT_EQ(gas->Value(), 1.0f);
    gas->Release();
    Frame(30);
    EXPECT_FLOAT_EQ(gas->Value(), 0.0f);
}

TEST_F(TouchControlsTest, TheWheelTurnsByDraggingRoundItsCentre) {
    struct Case {
        float from, to, value;
    } cases[] = {
        {0, 90, 90.0f / 270},    // a quarter turn clockwise steers right
        {0, -45, -45.0f / 270},  // anticlockwise steers left
        {0, 400, 1.0f},          // past the lock it stays at full lock
        {180, -240, -1.0f},      // across the bottom and past the lock the other way
    };
    for (const Case& c : cases) {
        TurnWheel(c.from, c.to, 0, false);
        EXPECT_NEAR(wheel->Value(), c.value, 0.02f) << c.from << " to " << c.to;
        EXPECT_NEAR(
            std::remainder(wheel->GetObject().LocalEulerAngles().z + wheel->Angle(), 360.0f), 0,
            0.5f)
            << "drawn turned by its angle";
        input_.PointerUp(OnRim(c.to));
        Frame(120);
        EXPECT_EQ(wheel->Value(), 0.0f) << "springs back";
    }
}

TEST_F(TouchControlsTest, TheWheelSpringsBackAtItsReturnSpeedAndIgnoresOtherFingers) {
    TurnWheel(0, 180, 0, false);
    ASSERT_NEAR(wheel->Angle(), 180, 1);
    // Another finger dragging elsewhere does not turn it, and the pedal still works beside it.
    input_.PointerDown({200, 200}, 1);
    input_.PointerMove({250, 250}, 1);
    Frame(20);
    EXPECT_NEAR(wheel->Angle(), 180, 1);
    EXPECT_FLOAT_EQ(gas->Value(), 1.0f);
    input_.PointerUp(OnRim(180), 0);
    Frame(6);
    EXPECT_NEAR(wheel->Angle(), 180 - wheel->returnSpeed * 6 / 60, 2);
}

TEST_F(TouchControlsTest, AFingerThroughTheWheelsCentreDoesNotSpinIt) {
    TurnWheel(0, 30, 0, false);
    const float before = wheel->Angle();
    input_.PointerMove({1001, 401});  // inside the dead radius
    Frame();
    EXPECT_FLOAT_EQ(wheel->Angle(), before);
    input_.PointerMove(OnRim(40));
    Frame();
    EXPECT_NEAR(wheel->Angle(), before + 10, 1);
}

}  // namespace
}  // namespace sdk::drive
