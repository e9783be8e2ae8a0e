// The on-screen driving panel, with the keyboard and a gamepad beside it: what it reads, how
// it lays out the steering modes, and the inputs it and the keys and pad give the player's
// vehicles, without the panel's untouched controls cancelling the pad.
#include "game/vehicle/mobile_buttons.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "game/play/autopilot.h"
#include "game/vehicle/pad_and_keys_drive.h"
#include "sdk/drive/drive_settings.h"
#include "sdk/drive/touch_controls.h"
#include "sdk/drive/vehicle_controller.h"

namespace game {
namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Key;
using engine::Object;
using engine::Vec2;
using sdk::drive::ControllerType;
using sdk::drive::DriveSettings;
using sdk::drive::SteeringWheel;
using sdk::drive::TouchButton;
using sdk::drive::VehicleController;

// A panel with every control and the keys and pad beside it, the player's vehicles made by each
// test (not in a physics world: only their inputs matter here) and a level controller that
// records the modes it is asked to lay out.
class PanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DriveSettings::Reset();
        layoutLink = MobileButtons::checkControl.Connect([this](int i) { laidOut.push_back(i); });
        canvas.AddComponent<engine::Canvas>();
    }
    void TearDown() override {
        layoutLink.Disconnect();
        DriveSettings::Reset();
    }

    template <class T>
    T& Control(const char* name, Vec2 at) {
        Object& o = engine::ui::CreateWidget(name, &canvas);
        auto* rt = o.GetComponent<engine::RectTransform>();
        rt->SetAnchor({0, 0});
        rt->anchoredPosition = at;
        rt->sizeDelta = {150, 150};
        o.AddComponent<engine::Image>();
        return o.AddComponent<T>();
    }
    VehicleController& Vehicle(const char* name) {
        return Object::Create(name).AddComponent<VehicleController>();
    }
    // Builds the panel with the keys and pad beside it (and starts it with the next frame).
    void Panel(bool withWheel = true) {
        Object& o = Object::Create("Panel");
        panel = &o.AddComponent<MobileButtons>();
        panel->gasButton = &Control<TouchButton>("Gas", {1700, 150});
        panel->brakeButton = &Control<TouchButton>("Brake", {1500, 150});
        panel->leftButton = &Control<TouchButton>("Left", {150, 150});
        panel->rightButton = &Control<TouchButton>("Right", {350, 150});
        panel->handbrakeButton = &Control<TouchButton>("Handbrake", {1300, 150});
        panel->NOSButton = &Control<TouchButton>("Boost", {1300, 350});
        if (withWheel) {
            panel->steeringWheel = &Control<SteeringWheel>("Wheel", {250, 250});
            panel->steeringWheel->GetObject().SetActive(false);
        }
        panel->gearButton = &engine::ui::CreateWidget("Gear", &canvas);
        o.AddComponent<PadAndKeysDrive>().panel = panel;
        Frame();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1.0 / 60);
    }
    static bool Shown(const engine::Ref<TouchButton>& b) { return b->GetObject().ActiveSelf(); }
    static Vec2 At(const engine::Object& o) { return engine::ui::WidgetPosition(o); }

    engine::Engine engine;
    Object& canvas = Object::Create("Canvas");
    engine::ScriptedInput hands;
    MobileButtons* panel = nullptr;
    std::vector<int> laidOut;
    engine::Connection layoutLink;
};

// ---- the panel ------------------------------------------------------------------------------

TEST_F(PanelTest, TheBoostPressGivesAMultiplierFromOneToTwoAndAHalf) {
    VehicleController& car = Vehicle("Car");
    Panel();
    struct Case {
        float press, boost;
    } cases[] = {{0, 1.0f}, {0.2f, 1.0f}, {0.4f, 1.0f}, {0.6f, 1.5f}, {1, 2.5f}};
    for (const Case& c : cases) {
        panel->NOSButton->Hold(c.press);
        Frame(30);
        EXPECT_FLOAT_EQ(panel->NOSInput, c.boost) << c.press;
        EXPECT_FLOAT_EQ(car.Inputs().boost, c.boost) << c.press;
    }
}

TEST_F(PanelTest, EveryPlayerVehicleGetsTheSameInputs) {
    VehicleController& a = Vehicle("A");
    VehicleController& b = Vehicle("B");
    Panel();
    panel->gasButton->Hold(1);
    panel->brakeButton->Hold(0.5f);
    panel->rightButton->Hold(1);
    panel->handbrakeButton->Hold(1);
    Frame(30);
    for (VehicleController* c : {&a, &b}) {
        EXPECT_FLOAT_EQ(c->Inputs().gas, 1);
        EXPECT_FLOAT_EQ(c->Inputs().brake, 0.5f);
        EXPECT_FLOAT_EQ(c->Inputs().steer, 1);
        EXPECT_FLOAT_EQ(c->Inputs().handbrake, 1);
    }
    // Left and right together cancel out.
    panel->leftButton->Hold(1);
    Frame(30);
    EXPECT_FLOAT_EQ(a.Inputs().steer, 0);
}

// A thumb on the steering arrows steers by the one it is over now, and a pedal's finger that
// slides a little off it keeps the pedal.
TEST_F(PanelTest, AThumbSlidOntoTheOtherArrowSteersTheOtherWay) {
    VehicleController& car = Vehicle("Car");
    Panel();
    const Vec2 left = At(panel->leftButton->GetObject());
    const Vec2 right = At(panel->rightButton->GetObject());
    const Vec2 gas = At(panel->gasButton->GetObject());
    hands.PointerDown(left, 0);
    hands.PointerDown(gas, 1);
    Frame(20);
    EXPECT_FLOAT_EQ(car.Inputs().steer, -1);
    hands.PointerMove(right, 0);
    hands.PointerMove(gas + Vec2(100, 0), 1);  // two thirds of the pedal's width off its middle
    Frame(20);
    EXPECT_FLOAT_EQ(car.Inputs().steer, 1);
    EXPECT_FLOAT_EQ(car.Inputs().gas, 1);
    hands.PointerMove({900, 700}, 0);  // off onto the view
    hands.PointerMove({900, 300}, 1);  // well away
    Frame(20);
    EXPECT_FLOAT_EQ(car.Inputs().steer, 0);
    EXPECT_FLOAT_EQ(car.Inputs().gas, 0);
}

TEST_F(PanelTest, TheStartAppliesTheModeAndCapturesTheBrakesPlace) {
    Panel();
    EXPECT_EQ(laidOut, std::vector<int>{0});
    EXPECT_TRUE(Shown(panel->leftButton));
    EXPECT_FALSE(panel->steeringWheel->GetObject().ActiveSelf());
    EXPECT_EQ(Vec2(panel->orgBrakeButtonPos), At(panel->brakeButton->GetObject()));
    EXPECT_TRUE(panel->Enabled());
}

TEST_F(PanelTest, TheKeyboardControllerTypeHidesThePanelAndTurnsItOff) {
    DriveSettings::Instance().controllerType = sdk::drive::ControllerType::Keyboard;
    Panel();
    for (auto* b : {&panel->gasButton, &panel->brakeButton, &panel->leftButton, &panel->rightButton,
                    &panel->handbrakeButton, &panel->NOSButton}) {
        EXPECT_FALSE(Shown(*b)) << (*b)->GetObject().name;
    }
    EXPECT_FALSE(panel->gearButton->ActiveSelf());
    EXPECT_FALSE(panel->Enabled());
    EXPECT_TRUE(laidOut.empty());
    panel->gasInput = 0.7f;
    Frame(3);
    EXPECT_FLOAT_EQ(panel->gasInput, 0.7f) << "the per-frame combination never runs";
}

TEST_F(PanelTest, ChangeControllerSetsTheFlagsAndShowsTheModesControls) {
    Panel();
    DriveSettings& s = DriveSettings::Instance();
    engine::Object& wheel = panel->steeringWheel->GetObject();

    panel->ChangeController(2);
    EXPECT_TRUE(s.steeringWheelControl);
    EXPECT_FALSE(s.accelerometerControl);
    EXPECT_TRUE(wheel.ActiveSelf());
    EXPECT_FALSE(Shown(panel->leftButton));
    EXPECT_FALSE(Shown(panel->rightButton));
    EXPECT_EQ(laidOut.back(), 2);

    panel->ChangeController(1);
    EXPECT_FALSE(s.steeringWheelControl);
    EXPECT_TRUE(s.accelerometerControl);
    EXPECT_FALSE(wheel.ActiveSelf());
    EXPECT_EQ(laidOut.back(), 1);

    // Any other index changes no flag but applies the current mode again.
    laidOut.clear();
    panel->ChangeController(3);
    EXPECT_TRUE(s.accelerometerControl);
    EXPECT_FALSE(s.steeringWheelControl);
    EXPECT_EQ(laidOut, std::vector<int>{1});

    panel->ChangeController(0);
    EXPECT_FALSE(s.steeringWheelControl || s.accelerometerControl);
    EXPECT_TRUE(Shown(panel->leftButton));
    EXPECT_TRUE(Shown(panel->rightButton));
    EXPECT_EQ(laidOut.back(), 0);
}

TEST_F(PanelTest, TiltBackToButtonsPutsTheBrakeAndTheHandbrakeBack) {
    Panel();
    const Vec2 leftPlace = At(panel->leftButton->GetObject());
    const Vec2 brakePlace = At(panel->brakeButton->GetObject());
    const Vec2 handbrakePlace = At(panel->handbrakeButton->GetObject());
    panel->ChangeController(1);
    EXPECT_EQ(At(panel->handbrakeButton->GetObject()), leftPlace);
    // The level moves the brake in tilt mode (its CheckControl); stand in for it.
    engine::ui::SetWidgetPosition(panel->brakeButton->GetObject(), {200, 500});

    // The wheel mode leaves the handbrake where tilt mode put it.
    panel->ChangeController(2);
    EXPECT_EQ(At(panel->handbrakeButton->GetObject()), leftPlace);
    EXPECT_EQ(At(panel->brakeButton->GetObject()), brakePlace);

    panel->ChangeController(1);
    engine::ui::SetWidgetPosition(panel->brakeButton->GetObject(), {200, 500});
    panel->ChangeController(0);
    EXPECT_TRUE(Shown(panel->leftButton));
    EXPECT_TRUE(Shown(panel->rightButton));
    EXPECT_EQ(At(panel->brakeButton->GetObject()), brakePlace);
    EXPECT_EQ(At(panel->handbrakeButton->GetObject()), handbrakePlace)
        << "off the left button it would cover";
}

TEST_F(PanelTest, TiltSteersOnlyInTiltModeAndAHiddenWheelAddsNothing) {
    VehicleController& car = Vehicle("Car");
    Panel();
    hands.SetAcceleration({0.2f, 0, -1});
    Frame(2);
    EXPECT_FLOAT_EQ(car.Inputs().steer, 0) << "no tilt outside tilt mode";

    panel->ChangeController(2);
    panel->steeringWheel->Hold(0.5f);
    Frame();
    EXPECT_FLOAT_EQ(car.Inputs().steer, 0.5f);

    panel->ChangeController(1);  // hides the wheel, which lets go
    Frame();
    const float sensitivity = DriveSettings::Instance().accelerometerSensitivity;
    EXPECT_FLOAT_EQ(panel->steeringWheelInput, 0);
    EXPECT_FLOAT_EQ(car.Inputs().steer, 0.2f * sensitivity);
}

TEST_F(PanelTest, AnAbsentWheelKeepsItsLastValue) {
    VehicleController& car = Vehicle("Car");
    Panel(false);
    panel->steeringWheelInput = 0.25f;
    Frame();
    EXPECT_FLOAT_EQ(car.Inputs().steer, 0.25f);
}

TEST_F(PanelTest, OnlyAPlayerVehicleSpawnRefreshesTheList) {
    Panel();
    ASSERT_TRUE(panel->carControllers.empty());
    VehicleController& ai = Vehicle("Computer");
    ai.externalController = true;
    Frame();  // it starts and announces itself
    EXPECT_TRUE(panel->carControllers.empty());

    VehicleController& car = Vehicle("Player");
    Frame();
    EXPECT_EQ(panel->carControllers.size(), 2u) << "the whole list is refilled";
    panel->gasButton->Hold(1);
    Frame(20);
    EXPECT_FLOAT_EQ(car.Inputs().gas, 1);
    EXPECT_FLOAT_EQ(ai.Inputs().gas, 0) << "a computer-driven vehicle is not written";

    // One that may not be controlled now keeps its last inputs.
    car.canControl = false;
    panel->gasButton->Release();
    Frame(20);
    EXPECT_FLOAT_EQ(car.Inputs().gas, 1);

    // A vehicle destroyed between refreshes drops out of the loop.
    engine.Destroy(car.GetObject());
    Frame(2);
}

TEST_F(PanelTest, ADisabledPanelStopsListening) {
    Panel();
    panel->SetEnabled(false);
    Vehicle("Player");
    Frame();
    EXPECT_TRUE(panel->carControllers.empty());
    panel->SetEnabled(true);  // enabling collects the vehicles
    EXPECT_EQ(panel->carControllers.size(), 1u);
}

TEST_F(PanelTest, TheLivePanelIsTheAgent) {
    Panel();
    EXPECT_EQ(MobileButtons::agent.Get(), panel);
    engine.Destroy(panel->GetObject());
    Frame();
    EXPECT_FALSE(MobileButtons::agent.Alive());
}

// Switched to the keyboard during a level, the panel lets go: neither a held pedal nor the tilt
// it last read stays in the vehicle.
TEST_F(PanelTest, ThePanelTurnedOffForTheKeyboardLetsGoOfItsVehicles) {
    VehicleController& car = Vehicle("Car");
    Panel();
    panel->ChangeController(1);
    hands.SetAcceleration({0.2f, 0, -1});
    panel->gasButton->Hold(1);
    Frame(30);
    ASSERT_FLOAT_EQ(car.Inputs().gas, 1);
    ASSERT_GT(car.Inputs().steer, 0.1f);

    DriveSettings::Instance().controllerType = ControllerType::Keyboard;
    panel->ApplyControllerType();
    Frame(2);
    EXPECT_FLOAT_EQ(car.Inputs().gas, 0);
    EXPECT_FLOAT_EQ(car.Inputs().steer, 0);
    hands.PressKey(Key::W);
    Frame();
    EXPECT_FLOAT_EQ(car.Inputs().gas, 1) << "the vehicle reads the keys itself";
}

// ---- the keys and pad beside the panel ---------------------------------------------------------

TEST_F(PanelTest, ThePadDrivesBesideAnUntouchedPanel) {
    VehicleController& car = Vehicle("Car");
    Panel();
    hands.SetGamepadAxis(GamepadAxis::RightTrigger, 0.8f);
    hands.SetGamepadAxis(GamepadAxis::LeftX, -0.6f);
    hands.PressGamepadButton(GamepadButton::A);
    hands.PressGamepadButton(GamepadButton::X);
    Frame(2);
    EXPECT_FLOAT_EQ(car.Inputs().gas, 0.8f);
    EXPECT_FLOAT_EQ(car.Inputs().brake, 0);
    EXPECT_FLOAT_EQ(car.Inputs().steer, -0.6f);
    EXPECT_FLOAT_EQ(car.Inputs().handbrake, 1);
    EXPECT_FLOAT_EQ(car.Inputs().boost, VehicleController::kMaxBoost);
    // Let go: nothing is left held.
    hands.SetGamepadAxis(GamepadAxis::RightTrigger, 0);
    hands.SetGamepadAxis(GamepadAxis::LeftX, 0);
    hands.ReleaseGamepadButton(GamepadButton::A);
    hands.ReleaseGamepadButton(GamepadButton::X);
    Frame(2);
    EXPECT_FLOAT_EQ(car.Inputs().gas, 0);
    EXPECT_FLOAT_EQ(car.Inputs().steer, 0);
    EXPECT_FLOAT_EQ(car.Inputs().handbrake, 0);
    EXPECT_FLOAT_EQ(car.Inputs().boost, 1);
}

TEST_F(PanelTest, PanelAndPadTogetherTakeTheStrongerPedalAndAddTheSteering) {
    VehicleController& car = Vehicle("Car");
    Panel();
    panel->gasButton->Hold(1);
    panel->rightButton->Hold(1);
    Frame(30);  // the pressed buttons have risen to 1
    hands.SetGamepadAxis(GamepadAxis::RightTrigger, 0.3f);
    hands.SetGamepadAxis(GamepadAxis::LeftTrigger, 0.4f);
    hands.SetGamepadAxis(GamepadAxis::LeftX, -0.5f);
    Frame(2);
    EXPECT_FLOAT_EQ(car.Inputs().gas, 1) << "the pad's lighter trigger does not lift the pedal";
    EXPECT_FLOAT_EQ(car.Inputs().brake, 0.4f);
    EXPECT_FLOAT_EQ(car.Inputs().steer, 0.5f);
}

TEST_F(PanelTest, TheKeysDriveTooButSteerOnlyOutsideTiltMode) {
    VehicleController& car = Vehicle("Car");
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
        Frame(2);
        EXPECT_FLOAT_EQ(car.Inputs().gas, 1);
        EXPECT_FLOAT_EQ(car.Inputs().steer, c.steer);
    }
    // The stick steers in tilt mode as well.
    hands.SetGamepadAxis(GamepadAxis::LeftX, 0.7f);
    Frame(2);
    EXPECT_FLOAT_EQ(car.Inputs().steer, 0.7f);
}

TEST_F(PanelTest, WithTheKeyboardTypeTheVehicleReadsThePadOnce) {
    DriveSettings::Instance().controllerType = ControllerType::Keyboard;
    VehicleController& car = Vehicle("Car");
    Panel();
    hands.SetGamepadAxis(GamepadAxis::LeftX, 0.4f);
    hands.SetGamepadAxis(GamepadAxis::RightTrigger, 0.5f);
    Frame(2);
    EXPECT_FLOAT_EQ(car.Inputs().steer, 0.4f) << "not added a second time";
    EXPECT_FLOAT_EQ(car.Inputs().gas, 0.5f);
}

TEST_F(PanelTest, AVehicleThatMayNotBeControlledOrIsDrivenByTheComputerIsLeftAlone) {
    VehicleController& car = Vehicle("Car");
    VehicleController& ai = Vehicle("Ai");
    ai.externalController = true;
    Panel();
    car.canControl = false;
    hands.SetGamepadAxis(GamepadAxis::RightTrigger, 1);
    Frame(2);
    EXPECT_FLOAT_EQ(car.Inputs().gas, 0);
    EXPECT_FLOAT_EQ(ai.Inputs().gas, 0);
}

// The sources write their slots in whatever order their late updates run: a pilot made before
// the panel runs before the keys and pad, one made after it after them, and both drive alike.
TEST_F(PanelTest, TheOrderOfTheLateUpdatesDoesNotMatter) {
    const auto pilot = [](VehicleController& car, float x) -> Autopilot& {
        car.GetObject().SetPosition({x, 0, 0});
        auto& p = car.GetObject().AddComponent<Autopilot>();
        p.path = {{{x, 0, 0}}, {{x, 0, 50}}};  // straight on: no steering
        return p;
    };
    VehicleController& before = Vehicle("Before");
    pilot(before, 0);
    Panel();
    VehicleController& after = Vehicle("After");
    Autopilot& afterPilot = pilot(after, 10);
    hands.SetGamepadAxis(GamepadAxis::LeftX, -0.6f);
    hands.SetGamepadAxis(GamepadAxis::LeftTrigger, 0.4f);
    hands.PressGamepadButton(GamepadButton::A);
    Frame(2);
    for (VehicleController* c : {&before, &after}) {
        SCOPED_TRACE(c->GetObject().name);
        const sdk::drive::DriveControls in = c->Inputs();
        EXPECT_FLOAT_EQ(in.gas, 1) << "the pilot sets off at full gas";
        EXPECT_FLOAT_EQ(in.brake, 0);
        EXPECT_FLOAT_EQ(in.steer, 0);
        EXPECT_FLOAT_EQ(in.handbrake, 0);
        EXPECT_FLOAT_EQ(in.boost, 1);
    }
    // Once the pilot is gone the pad drives.
    engine.Destroy(afterPilot);
    Frame();
    EXPECT_FLOAT_EQ(after.Inputs().steer, -0.6f);
    EXPECT_FLOAT_EQ(after.Inputs().brake, 0.4f);
    EXPECT_FLOAT_EQ(before.Inputs().steer, 0);
}

}  // namespace
}  // namespace game
