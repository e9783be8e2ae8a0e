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
#include "sdk/drive/drive_settings.h"
#include "sdk/drive/touch_controls.h"
#include "sdk/drive/vehicle_controller.h"

namespace game {
namespace {

using engine::Object;
using engine::Vec2;
using sdk::drive::DriveSettings;
using sdk::drive::SteeringWheel;
using sdk::drive::TouchButton;
using sdk::drive::VehicleController;

// A panel with every control, two vehicles of the player and a level controller that records
// the modes it is asked to lay out.
class MobileButtonsTest : public ::testing::Test {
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
    // Builds the panel (and starts it with the next frame).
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

TEST_F(MobileButtonsTest, TheBoostPressGivesAMultiplierFromOneToTwoAndAHalf) {
    VehicleController& car = Vehicle("Car");
    Panel();
    struct Case {
        float press, boost;
    } cases[] = {{0, 1.0f}, {0.2f, 1.0f}, {0.4f, 1.0f}, {0.6f, 1.5f}, {1, 2.5f}};
    for (const Case& c : cases) {
        panel->NOSButton->Hold(c.press);
        Frame(30);
        EXPECT_FLOAT_EQ(panel->NOSInput, c.boost) << c.press;
        EXPECT_FLOAT_EQ(car.boostInput, c.boost) << c.press;
    }
}

TEST_F(MobileButtonsTest, EveryPlayerVehicleGetsTheSameInputs) {
    VehicleController& a = Vehicle("A");
    VehicleController& b = Vehicle("B");
    Panel();
    panel->gasButton->Hold(1);
    panel->brakeButton->Hold(0.5f);
    panel->rightButton->Hold(1);
    panel->handbrakeButton->Hold(1);
    Frame(30);
    for (VehicleController* c : {&a, &b}) {
        EXPECT_FLOAT_EQ(c->gasInput, 1);
        EXPECT_FLOAT_EQ(c->brakeInput, 0.5f);
        EXPECT_FLOAT_EQ(c->steerInput, 1);
        EXPECT_FLOAT_EQ(c->handbrakeInput, 1);
    }
    // Left and right together cancel out.
    panel->leftButton->Hold(1);
    Frame(30);
    EXPECT_FLOAT_EQ(a.steerInput, 0);
}

TEST_F(MobileButtonsTest, TheStartAppliesTheModeAndCapturesTheBrakesPlace) {
    Panel();
    EXPECT_EQ(laidOut, std::vector<int>{0});
    EXPECT_TRUE(Shown(panel->leftButton));
    EXPECT_FALSE(panel->steeringWheel->GetObject().ActiveSelf());
    EXPECT_EQ(Vec2(panel->orgBrakeButtonPos), At(panel->brakeButton->GetObject()));
    EXPECT_TRUE(panel->Enabled());
}

TEST_F(MobileButtonsTest, TheKeyboardControllerTypeHidesThePanelAndTurnsItOff) {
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

TEST_F(MobileButtonsTest, ChangeControllerSetsTheFlagsAndShowsTheModesControls) {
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

TEST_F(MobileButtonsTest, TiltBackToButtonsPutsTheBrakeAndTheHandbrakeBack) {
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

TEST_F(MobileButtonsTest, TiltSteersOnlyInTiltModeAndAHiddenWheelAddsNothing) {
    VehicleController& car = Vehicle("Car");
    Panel();
    hands.SetAcceleration({0.2f, 0, -1});
    Frame(2);
    EXPECT_FLOAT_EQ(car.steerInput, 0) << "no tilt outside tilt mode";

    panel->ChangeController(2);
    panel->steeringWheel->Hold(0.5f);
    Frame();
    EXPECT_FLOAT_EQ(car.steerInput, 0.5f);

    panel->ChangeController(1);  // hides the wheel, which lets go
    Frame();
    const float sensitivity = DriveSettings::Instance().accelerometerSensitivity;
    EXPECT_FLOAT_EQ(panel->steeringWheelInput, 0);
    EXPECT_FLOAT_EQ(car.steerInput, 0.2f * sensitivity);
}

TEST_F(MobileButtonsTest, AnAbsentWheelKeepsItsLastValue) {
    VehicleController& car = Vehicle("Car");
    Panel(false);
    panel->steeringWheelInput = 0.25f;
    Frame();
    EXPECT_FLOAT_EQ(car.steerInput, 0.25f);
}

TEST_F(MobileButtonsTest, OnlyAPlayerVehicleSpawnRefreshesTheList) {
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
    EXPECT_FLOAT_EQ(car.gasInput, 1);
    EXPECT_FLOAT_EQ(ai.gasInput, 0) << "a computer-driven vehicle is not written";

    // One that may not be controlled now keeps its last inputs.
    car.canControl = false;
    panel->gasButton->Release();
    Frame(20);
    EXPECT_FLOAT_EQ(car.gasInput, 1);

    // A vehicle destroyed between refreshes drops out of the loop.
    engine.Destroy(car.GetObject());
    Frame(2);
}

TEST_F(MobileButtonsTest, ADisabledPanelStopsListening) {
    Panel();
    panel->SetEnabled(false);
    Vehicle("Player");
    Frame();
    EXPECT_TRUE(panel->carControllers.empty());
    panel->SetEnabled(true);  // enabling collects the vehicles
    EXPECT_EQ(panel->carControllers.size(), 1u);
}

TEST_F(MobileButtonsTest, TheLivePanelIsTheAgent) {
    Panel();
    EXPECT_EQ(MobileButtons::agent.Get(), panel);
    engine.Destroy(panel->GetObject());
    Frame();
    EXPECT_FALSE(MobileButtons::agent.Alive());
}

}  // namespace
}  // namespace game
