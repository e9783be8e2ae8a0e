// The level's side of the driving panel, on the "InGame" scene: the layout by steering mode, the
// engine-sound ramps that follow the gas pedal in D, the brake sound, the first-run sound
// default, and a panel layout that fits phone-shaped and desktop-shaped windows.
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/vehicle/controller_choice.h"
#include "game/vehicle/mobile_buttons.h"
#include "sdk/drive/camera_rig.h"
#include "sdk/drive/drive_settings.h"
#include "sdk/drive/touch_controls.h"
#include "sdk/drive/vehicle_controller.h"
#include "tests/game/play/ingame_fixture.h"

namespace game {
namespace {

// Each test loads level 2 through LoadInDrive, which leaves the lever in D with gm and panel set.
// It then drives the game through a pedal, a button or a direct GameManager call, runs a fixed
// number of frames and compares the outcome. The volume tests set a known loudness first, since
// the ramps are relative to it. Screen size and drive settings outlive a test, so TearDown puts
// them back.
class DrivingPanelTest : public InGameFixture {
  protected:
    void SetUp() override {
        InGameFixture::SetUp();
        sdk::drive::DriveSettings::Reset();
    }
    void TearDown() override {
        sdk::drive::DriveSettings::Reset();
        engine::Screen::SetSize(1920, 1080);
        InGameFixture::TearDown();
    }
    // Level 2 starts in D (level 1 starts by shifting into P).
    void LoadInDrive() {
        // Must come before a test touches gm, panel or the engine sound. The gear values the tests
        // compare with are 1 for D, 0 for P and -1 for R.
        Load(2);
        Frames(2);
        ASSERT_EQ(GearManager::gearisIn, 1);
        panel = MobileButtons::agent.Get();
        ASSERT_TRUE(panel);
        ASSERT_TRUE(gm->acceleration);
        ASSERT_TRUE(gm->acceleration->IsPlaying()) << "the engine hums from the start";
    }
    float Volume() { return gm->acceleration->Volume(); }
    void SetVolume(float v) { gm->acceleration->SetVolume(v); }
    sdk::drive::TouchButton& Gas() { return *panel->gasButton.Get(); }

    // Null until LoadInDrive sets it. It belongs to the loaded scene, so a test that loads again
    // has to take it anew, as LoadInDrive does.
    MobileButtons* panel = nullptr;
};

TEST_F(DrivingPanelTest, CheckControlLaysOutTheBrakeAndTheModeButtons) {
    LoadInDrive();
    struct Case {
        int index;
        engine::Vec2 anchor, position;
        bool arrow, accel, steering;
    } cases[] = {
        {1, {0, 0}, {173, 117}, true, false, true},
        {0, {1, 0}, {-373, 117}, false, true, true},
        {2, {1, 0}, {-373, 117}, true, true, false},
    };
    auto* rt = gm->brakeNormal->GetComponent<engine::RectTransform>();
    for (const Case& c : cases) {
        gm->CheckControl(c.index);
        EXPECT_EQ(rt->anchorMin, c.anchor) << c.index;
        EXPECT_EQ(rt->anchorMax, c.anchor) << c.index;
        EXPECT_EQ(rt->anchoredPosition, c.position) << c.index;
        EXPECT_EQ(gm->arrowBtn->interactable, c.arrow) << c.index;
        EXPECT_EQ(gm->accelBtn->interactable, c.accel) << c.index;
        EXPECT_EQ(gm->steeringBtn->interactable, c.steering) << c.index;
    }
    // Other indexes change nothing; ChangeController lays out the same.
    gm->CheckControl(7);
    // Still the layout of mode 2, the last case of the loop.
    EXPECT_EQ(rt->anchoredPosition, engine::Vec2(-373, 117));
    EXPECT_FALSE(gm->steeringBtn->interactable);
    gm->ChangeController(1);
    EXPECT_EQ(rt->anchoredPosition, engine::Vec2(173, 117));
    EXPECT_FALSE(gm->accelBtn->interactable);
}

TEST_F(DrivingPanelTest, TheModeButtonsSwitchTheModeThroughThePanel) {
    LoadInDrive();
    EXPECT_FALSE(gm->arrowBtn->interactable) << "the buttons mode at first";
    gm->steeringBtn->Click();
    EXPECT_TRUE(sdk::drive::DriveSettings::Instance().steeringWheelControl);
    EXPECT_TRUE(panel->steeringWheel->GetObject().ActiveSelf());
    EXPECT_FALSE(gm->steeringBtn->interactable);
    gm->accelBtn->Click();
    // The wheel mode had the brake anchored at the right, so an anchor of 0 shows that this click
    // moved it.
    EXPECT_EQ(gm->brakeNormal->GetComponent<engine::RectTransform>()->anchorMin,
              engine::Vec2(0, 0));
}

// A release takes off the full 0.3 however short the press was, while the climb stops where the
// release found it.
TEST_F(DrivingPanelTest, AQuickTapInDriveLeavesTheEngineAQuarterQuieter) {
    LoadInDrive();
    SetVolume(0.6f);
    gm->Accelerat();
    Frames(4);  // the first step comes with the press, then one a frame
    gm->OnReleaseAccel();
    Frames(40);
    // The press and four frames make five steps of 0.01, so the volume climbs to 0.65 and then
    // falls by 0.3 to 0.35.
    EXPECT_NEAR(Volume(), 0.6f + 0.05f - 0.3f, 1e-4f);
    SetVolume(0.1f);
    // With no frame between press and release only the first step counts: 0.11 less 0.3 would be
    // below zero. The exact comparison with 0 needs a real clamp, not a small remainder.
    gm->Accelerat();
    gm->OnReleaseAccel();
    Frames(40);
    EXPECT_EQ(Volume(), 0.0f) << "at most down to 0";
}

TEST_F(DrivingPanelTest, ALongPressAndItsReleaseReturnToTheStart) {
    LoadInDrive();
    SetVolume(0.4f);
    Gas().Hold(1);  // the pedal's press runs Accelerat
    // The climb of 0.3 needs 30 steps of 0.01, so 40 frames also show that it stops by itself at
    // the top.
    Frames(40);
    EXPECT_NEAR(Volume(), 0.7f, 1e-4f);
    Gas().Release();
    Frames(40);
    EXPECT_NEAR(Volume(), 0.4f, 1e-4f);
}

TEST_F(DrivingPanelTest, OutsideDriveThePedalLeavesTheEngineAlone) {
    LoadInDrive();
    SetVolume(0.4f);
    gm->Accelerat();
    Frames(40);
    // The press was made in D and has already added its 0.3. The shift to P comes before the
    // release, so nothing takes that rise back.
    Gear()->OnParkPadal();
    ASSERT_EQ(GearManager::gearisIn, 0);
    gm->OnReleaseAccel();
    Frames(40);
    EXPECT_NEAR(Volume(), 0.7f, 1e-4f) << "the release in P is ignored";
    gm->Accelerat();
    Frames(40);
    EXPECT_NEAR(Volume(), 0.7f, 1e-4f);
}

TEST_F(DrivingPanelTest, TheMomentInDriveDuringAShiftFromReverseToParkStartsARamp) {
    LoadInDrive();
    Gear()->OnReverse();
    Seconds(0.5);
    ASSERT_EQ(GearManager::gearisIn, -1);
    SetVolume(0.2f);
    Gear()->OnParkPadal();
    Seconds(0.2);  // the lever passes D for 0.15 s
    ASSERT_EQ(GearManager::gearisIn, 1);
    // The gear counts at the moment of the press. Once begun, the ramp runs its full 0.3, from 0.2
    // to 0.5, although the lever reaches P on the way.
    gm->Accelerat();
    Seconds(1);
    EXPECT_EQ(GearManager::gearisIn, 0);
    EXPECT_NEAR(Volume(), 0.5f, 1e-4f);
}

TEST_F(DrivingPanelTest, TheRampsHoldWhileThePauseStopsGameTime) {
    LoadInDrive();
    SetVolume(0.4f);
    gm->Accelerat();
    Frames(5);
    // Five frames in, the climb is only partly done, so a ramp that ignored the time scale would
    // move on during the next 20 frames.
    engine::Time::SetTimeScale(0);
    const float held = Volume();
    Frames(20);
    EXPECT_FLOAT_EQ(Volume(), held);
    engine::Time::SetTimeScale(1);
    Frames(40);
    // Ending at 0.4 + 0.3 shows that the pause neither cut the ramp short nor started it again.
    EXPECT_NEAR(Volume(), 0.7f, 1e-4f);
}

TEST_F(DrivingPanelTest, TheBrakePedalSoundsTheBrake) {
    LoadInDrive();
    // Silence beforehand is what ties the sound to the pedal.
    ASSERT_FALSE(gm->brakeSource->IsPlaying());
    panel->brakeButton->Hold(1);
    Frames(1);
    EXPECT_TRUE(gm->brakeSource->IsPlaying());
}

// The pad drives with either controls chosen, and the engine and the brake sound with it.
TEST_F(DrivingPanelTest, ThePadsTriggersSoundTheEngineAndTheBrakeWithEitherControls) {
    for (auto type : {sdk::drive::ControllerType::Mobile, sdk::drive::ControllerType::Keyboard}) {
        SCOPED_TRACE(static_cast<int>(type));
        // Set before the load, so that the scene starts with this choice. Load does not reset the
        // drive settings; only SetUp and TearDown do.
        sdk::drive::DriveSettings::Instance().controllerType = type;
        LoadInDrive();
        SetVolume(0.4f);
        engine::ScriptedInput pad;
        pad.SetGamepadAxis(engine::GamepadAxis::RightTrigger, 1);
        Frames(40);
        EXPECT_NEAR(Volume(), 0.7f, 1e-4f);
        pad.SetGamepadAxis(engine::GamepadAxis::RightTrigger, 0);
        Frames(40);
        EXPECT_NEAR(Volume(), 0.4f, 1e-4f);
        // Silenced first, so that the check below can pass only through the left trigger.
        gm->brakeSource->Stop();
        pad.SetGamepadAxis(engine::GamepadAxis::LeftTrigger, 1);
        Frames(1);
        EXPECT_TRUE(gm->brakeSource->IsPlaying());
        pad.SetGamepadAxis(engine::GamepadAxis::LeftTrigger, 0);  // the input outlives the scene
        Frames(1);
    }
}

TEST_F(DrivingPanelTest, FirstTimeSoundOnActsOnlyOnce) {
    LoadInDrive();
    // Neither 0 nor 1, so the jump to full volume is visible.
    engine::AudioListener::SetVolume(0.3f);
    gm->FirstTimeSoundOn();
    EXPECT_EQ(engine::Prefs::GetString("Sound"), "On");
    EXPECT_EQ(engine::Prefs::GetInt("OneTimeSoundCheck"), 1);
    EXPECT_EQ(engine::AudioListener::Volume(), 1.0f);
    // Sound switched off after the first run has to survive a second call, which finds
    // OneTimeSoundCheck already at 1.
    engine::Prefs::SetString("Sound", "Off");
    engine::AudioListener::SetVolume(0);
    gm->FirstTimeSoundOn();
    EXPECT_EQ(engine::Prefs::GetString("Sound"), "Off");
    EXPECT_EQ(engine::AudioListener::Volume(), 0.0f);
}

TEST_F(DrivingPanelTest, TheCameraButtonGoesRoundTheViewsWithAClick) {
    LoadInDrive();
    auto* rig = engine.FindObjectOfType<sdk::drive::CameraRig>();
    auto* camera = engine.FindObject("CameraBtn")->GetComponent<engine::Button>();
    int clicks = 0;
    // The factory counts how often a click object is asked for and returns a bare one. It holds
    // the local counter by reference, so no click may follow the end of this test.
    engine.RegisterResource("ButtonClick", [&]() -> engine::Object& {
        ++clicks;
        return engine::Object::Create("ButtonClick");
    });
    using View = sdk::drive::CameraRig::View;
    // Five clicks go once round; the last one comes back to Chase.
    for (auto view : {View::ChaseFar, View::TopDown, View::Orbit, View::Driver, View::Chase}) {
        camera->Click();
        EXPECT_EQ(rig->view, view);
    }
    EXPECT_EQ(clicks, 5);
}

TEST_F(DrivingPanelTest, ThePanelDrivesTheVehicle) {
    LoadInDrive();
    auto* car = gm->player->GetComponent<sdk::drive::VehicleController>();
    const engine::Vec3 start = gm->player->Position();
    panel->gasButton->Hold(1);
    Seconds(2);
    EXPECT_FLOAT_EQ(car->Inputs().gas, 1);
    // The straight distance from the start, so movement in either direction would pass; the gas
    // check before it shows that the pedal's full value arrived.
    EXPECT_GT(glm::length(gm->player->Position() - start), 3.0f);
}

// Every control shown in a mode, with the gear lever, the pause button, the timer and the stars:
// none overlaps another (also after tilt mode left the handbrake on the left button's place),
// and each control of the panel is finger-sized: 48 points on a phone (a landscape phone is about
// 360 points tall), 9 mm on a desktop monitor of 96 pixels an inch.
TEST_F(DrivingPanelTest, ThePanelFitsPhoneAndDesktopWindowsInEveryMode) {
    LoadInDrive();
    struct Window {
        int w, h;
        // The least length of a control's shorter side. On the phones 1080 pixels for 360 points
        // give 3 pixels a point, so 48 points are 144 pixels; on the desktops 9 mm come to about
        // 34 pixels.
        float minPixels;
    } windows[] = {
        {2340, 1080, 48 * 1080 / 360.0f},  // 19.5:9 phone
        {1920, 1080, 48 * 1080 / 360.0f},  // 16:9 phone
        {1280, 720, 9 / 25.4f * 96},       // 16:9 desktop
        {800, 600, 9 / 25.4f * 96},        // 4:3 desktop
        {1024, 768, 9 / 25.4f * 96},
    };
    const char* always[] = {"GasPedal",  "BrakePedal", "HandbrakeBtn", "BoostBtn",
                            "ArrowBtn",  "AccelBtn",   "SteeringBtn",  "CameraBtn",
                            "GearLever", "PauseBtn",   "TimerPanel",   "StarsPanel"};
    // Indexed by mode: 0 adds the two steering buttons, 1 adds nothing, 2 adds the wheel.
    const std::vector<std::vector<const char*>> byMode = {
        {"LeftBtn", "RightBtn"}, {}, {"SteeringWheel"}};
    for (const Window& win : windows) {
        engine::Screen::SetSize(win.w, win.h);
        // The modes are not independent, as each starts from the layout the last one left. Mode 2
        // follows mode 1 here, and from the second window on mode 0 follows mode 2.
        for (int mode = 0; mode < 3; ++mode) {
            panel->ChangeController(mode);
            Frames(1);
            std::vector<std::string> names(std::begin(always), std::end(always));
            for (const char* n : byMode[static_cast<std::size_t>(mode)])
                names.emplace_back(n);
            std::vector<engine::Rect> rects;
            const engine::Rect screen{{0, 0},
                                      {static_cast<float>(win.w), static_cast<float>(win.h)}};
            for (const std::string& n : names) {
                engine::Object* o = engine.FindObject(n);
                // Stops the test before a missing object is dereferenced, and keeps hidden
                // controls, whose place would prove nothing, out of the comparison.
                ASSERT_TRUE(o && o->ActiveInHierarchy()) << n << " in mode " << mode;
                const engine::Rect r = engine::ui::ScreenRect(*o);
                // Stored in the order of names, since the overlap message below uses one index for
                // both.
                rects.push_back(r);
                EXPECT_GE(r.min.x, screen.min.x) << n;
                EXPECT_GE(r.min.y, screen.min.y) << n;
                EXPECT_LE(r.Max().x, screen.Max().x) << n;
                EXPECT_LE(r.Max().y, screen.Max().y) << n;
                // These four are exempt from the finger size only; they must still lie on the
                // screen and keep clear of the rest.
                if (n != "TimerPanel" && n != "StarsPanel" && n != "GearLever" && n != "PauseBtn") {
                    EXPECT_GE(std::min(r.size.x, r.size.y), win.minPixels)
                        << n << " at " << win.w << "x" << win.h;
                }
            }
            for (std::size_t i = 0; i < rects.size(); ++i) {
                // Starting at i + 1 takes each pair once and never compares a control with itself:
                // the 14 controls of mode 0 make 91 pairs.
                for (std::size_t j = i + 1; j < rects.size(); ++j) {
                    const engine::Rect &a = rects[i], &b = rects[j];
                    // A gap along one axis is enough. Touching edges count as apart: a control
                    // ending at x = 100 does not overlap one that begins at 100.
                    const bool apart = a.Max().x <= b.min.x || b.Max().x <= a.min.x ||
                                       a.Max().y <= b.min.y || b.Max().y <= a.min.y;
                    EXPECT_TRUE(apart) << names[i] << " overlaps " << names[j] << " at " << win.w
                                       << "x" << win.h << " in mode " << mode;
                }
            }
        }
    }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(DrivingPanelTest, TheControlsButtonOfThePausePageSwitchesThePanelOffAndOn) {
    LoadInDrive();
    // The choice is switched on for this test and off again at its end, as it is static and would
    // reach later tests.
    ControllerChoice::Activate();
    gm->OnPauseBtn();
    Frames(2);
    engine::Object* choice = engine.FindObject("ControlsPauseBtn");
    ASSERT_TRUE(choice);
    choice->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(ControllerChoice::Current(), sdk::drive::ControllerType::Keyboard);
    EXPECT_EQ(engine::Prefs::GetString(ControllerChoice::kKey), "keyboard");
    EXPECT_FALSE(panel->Enabled());
    EXPECT_FALSE(panel->gasButton->GetObject().ActiveSelf());
    // The label is read only after frames have run, unlike the panel's state, which changes with
    // the click itself.
    Frames(2);
    EXPECT_EQ(choice->Find("Text")->GetComponent<engine::Text>()->text, "CONTROLS: KEYS");
    choice->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(panel->Enabled());
    EXPECT_TRUE(panel->gasButton->GetObject().ActiveSelf());
    // The left button belongs to mode 0, so its return shows that the steering controls come back
    // along with the pedals.
    EXPECT_TRUE(panel->leftButton->GetObject().ActiveSelf());
    ControllerChoice::Activate(false);
}

}  // namespace
}  // namespace game
