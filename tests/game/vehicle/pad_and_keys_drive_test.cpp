// The keyboard and a gamepad beside the touch panel: they drive the player's vehicles with the
// panel chosen, without the panel's untouched controls cancelling them.
#include "game/vehicle/pad_and_keys_drive.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "game/vehicle/mobile_buttons.h"
#include "sdk/drive/drive_settings.h"
#include "sdk/drive/touch_controls.h"
#include "sdk/drive/vehicle_controller.h"

namespace game {
namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Key;
using engine::Object;
using sdk::drive::ControllerType;
using sdk::drive::DriveSettings;
using sdk::drive::TouchButton;
using sdk::drive::VehicleController;

// A panel of pedals, steering buttons, handbrake and boost with the mix beside it, and one
// player vehicle (not in a physics world: only its inputs matter here).
class PadAndKeysDriveTest : public ::testing::Test {
  protected:
    // The settings are shared by all tests, and one test below switches the controller type, so
    // they are reset both before and after.
    void SetUp() override {
        DriveSettings::Reset();
        canvas.AddComponent<engine::Canvas>();
    }
    void TearDown() override { DriveSettings::Reset(); }

    TouchButton& Control(const char* name) {
        Object& o = engine::ui::CreateWidget(name, &canvas);
        o.AddComponent<engine::Image>();
        return o.AddComponent<TouchButton>();
    }
    // The mix sits on the panel's own object and gets its reference before the first frame. No
    // steering wheel is assigned, so wheel mode runs here without one.
    void Panel() {
        Object& o = Object::Create("Panel");
        panel = &o.AddComponent<MobileButtons>();
        panel->gasButton = &Control("Gas");
        panel->brakeButton = &Control("Brake");
        panel->leftButton = &Control("Left");
        panel->rightButton = &Control("Right");
        panel->handbrakeButton = &Control("Handbrake");
        panel->NOSButton = &Control("Boost");
        o.AddComponent<PadAndKeysDrive>().panel = panel;
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1.0 / 60);
    }

    engine::Engine engine;
    Object& canvas = Object::Create("Canvas");
    engine::ScriptedInput hands;
    // Created with the fixture, so the vehicle already exists when the panel starts and collects
    // its vehicles.
    VehicleController& car = Object::Create("Car").AddComponent<VehicleController>();
    MobileButtons* panel = nullptr;
};

TEST_F(PadAndKeysDriveTest, ThePadDrivesBesideAnUntouchedPanel) {
    Panel();
    hands.SetGamepadAxis(GamepadAxis::RightTrigger, 0.8f);
    hands.SetGamepadAxis(GamepadAxis::LeftX, -0.6f);
    hands.PressGamepadButton(GamepadButton::A);
    hands.PressGamepadButton(GamepadButton::X);
    // Two frames are enough for exact values here: pad input is passed on without the gradual rise
    // of a held touch button.
    Frames(2);
    EXPECT_FLOAT_EQ(car.gasInput, 0.8f);
    EXPECT_FLOAT_EQ(car.brakeInput, 0);
    EXPECT_FLOAT_EQ(car.steerInput, -0.6f);
    EXPECT_FLOAT_EQ(car.handbrakeInput, 1);
    EXPECT_FLOAT_EQ(car.boostInput, VehicleController::kMaxBoost);
    // Let go: nothing is left held.
    hands.SetGamepadAxis(GamepadAxis::RightTrigger, 0);
    hands.SetGamepadAxis(GamepadAxis::LeftX, 0);
    hands.ReleaseGamepadButton(GamepadButton::A);
    hands.ReleaseGamepadButton(GamepadButton::X);
    Frames(2);
    EXPECT_FLOAT_EQ(car.gasInput, 0);
    EXPECT_FLOAT_EQ(car.steerInput, 0);
    EXPECT_FLOAT_EQ(car.handbrakeInput, 0);
    // Boost is a multiplier, so its resting value is 1 while the other inputs rest at 0.
    EXPECT_FLOAT_EQ(car.boostInput, 1);
}

TEST_F(PadAndKeysDriveTest, PanelAndPadTogetherTakeTheStrongerPedalAndAddTheSteering) {
    Panel();
    panel->gasButton->Hold(1);
    panel->rightButton->Hold(1);
    Frames(30);  // the pressed buttons have risen to 1
    hands.SetGamepadAxis(GamepadAxis::RightTrigger, 0.3f);
    hands.SetGamepadAxis(GamepadAxis::LeftTrigger, 0.4f);
    hands.SetGamepadAxis(GamepadAxis::LeftX, -0.5f);
    Frames(2);
    // Pedals take the larger value: gas is max(1, 0.3) = 1 and brake is max(0, 0.4) = 0.4.
    // Steering is a sum, 1 - 0.5 = 0.5, so the stick can work against a held button.
    EXPECT_FLOAT_EQ(car.gasInput, 1) << "the pad's lighter trigger does not lift the pedal";
    EXPECT_FLOAT_EQ(car.brakeInput, 0.4f);
    EXPECT_FLOAT_EQ(car.steerInput, 0.5f);
}

TEST_F(PadAndKeysDriveTest, TheKeysDriveTooButSteerOnlyOutsideTiltMode) {
    Panel();
    struct Case {
        int mode;
        float steer;  // with D held
    } cases[] = {{0, 1}, {2, 1}, {1, 0}};
    hands.PressKey(Key::W);
    hands.PressKey(Key::D);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        panel->ChangeController(c.mode);
        Frames(2);
        EXPECT_FLOAT_EQ(car.gasInput, 1);
        EXPECT_FLOAT_EQ(car.steerInput, c.steer);
    }
    // The stick steers in tilt mode as well.
    hands.SetGamepadAxis(GamepadAxis::LeftX, 0.7f);
    Frames(2);
    // D is still held but counts for nothing in tilt mode, and no tilt is scripted, so the whole
    // 0.7 comes from the stick.
    EXPECT_FLOAT_EQ(car.steerInput, 0.7f);
}

TEST_F(PadAndKeysDriveTest, WithTheKeyboardTypeTheVehicleReadsThePadOnce) {
    // Must precede Panel(), because the panel reads the type when it starts and then turns itself
    // off, leaving the vehicle to read the devices itself.
    DriveSettings::Instance().controllerType = ControllerType::Keyboard;
    Panel();
    hands.SetGamepadAxis(GamepadAxis::LeftX, 0.4f);
    hands.SetGamepadAxis(GamepadAxis::RightTrigger, 0.5f);
    Frames(2);
    // Steering is the telling value: a second reading would add up to 0.8. The gas could not
    // reveal it, since the stronger of 0.5 and 0.5 is still 0.5.
    EXPECT_FLOAT_EQ(car.steerInput, 0.4f) << "not added a second time";
    EXPECT_FLOAT_EQ(car.gasInput, 0.5f);
}

TEST_F(PadAndKeysDriveTest, AVehicleThatMayNotBeControlledOrIsDrivenByTheComputerIsLeftAlone) {
    VehicleController& ai = Object::Create("Ai").AddComponent<VehicleController>();
    ai.externalController = true;
    Panel();
    // Changed only after the panel has started, so the flag has to be respected at the time of
    // writing and not just when vehicles are collected.
    car.canControl = false;
    hands.SetGamepadAxis(GamepadAxis::RightTrigger, 1);
    Frames(2);
    EXPECT_FLOAT_EQ(car.gasInput, 0);
    // The full trigger would show up as 1 on any vehicle that was written to.
    EXPECT_FLOAT_EQ(ai.gasInput, 0);
}

}  // namespace
}  // namespace game
