// The settings page: every entry stores its setting and puts it into effect at once, from the
// pause page of a level; the menu's page opens from the settings panel and goes back to it.
#include "game/scenes/settings_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "app/graphics_quality.h"
#include "engine/audio/audio_system.h"
#include "engine/ui/button.h"
#include "game/play/parking_aids.h"
#include "game/progress/game_settings.h"
#include "game/vehicle/controller_choice.h"
#include "sdk/drive/camera_rig.h"
#include "sdk/drive/drive_settings.h"
#include "tests/game/menu/menu_fixture.h"
#include "tests/game/play/ingame_fixture.h"

namespace game {
namespace {

using engine::Prefs;
using GS = GameSettings;

// Drive settings and the controller choice are reached through statics, not through the engine, so
// this fixture sets them up itself around the level fixture's own work.
class SettingsPageLevel : public InGameFixture {
  protected:
    // Starts from the touch controls with the choice active, which lets one press of the controls
    // entry show a change to the keyboard.
    void SetUp() override {
        InGameFixture::SetUp();
        sdk::drive::DriveSettings::Reset();
        ControllerChoice::SetRunChoice(sdk::drive::ControllerType::Mobile);
        ControllerChoice::Activate(true);
    }
    // Undoes the set-up in reverse order, so the controller choice is inactive and the drive
    // settings are reset before the level fixture closes down.
    void TearDown() override {
        ControllerChoice::Activate(false);
        sdk::drive::DriveSettings::Reset();
        InGameFixture::TearDown();
    }
    // Clicks a button the way a player could: the search takes inactive objects too, so a missing
    // button and a hidden one fail with different messages. A failed ASSERT leaves this helper,
    // not the calling test, which goes on with its next line.
    void Press(const std::string& name) {
        engine::Object* o = engine.FindObject(name, true);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(o->ActiveInHierarchy()) << name << " is not on the screen";
        o->GetComponent<engine::Button>()->Click();
        Frames(1);
    }
    // Finds the page while it is closed as well, which the checks after OptClose rely on. The
    // result is dereferenced unchecked, so a level must be loaded first.
    engine::Object& Page() { return *engine.FindObject("OptionsPage", true); }
    std::string Text(const char* key) { return Prefs::GetString(key); }
    float Bus(engine::AudioBus b) { return engine::AudioSystem::Get().BusVolume(b); }
    ParkingAids& Aids() { return *engine.FindObjectOfType<ParkingAids>(true); }
};

// All cases run in one loaded level, one after another, so a setting changed by an earlier case
// stays changed for the later ones. Each case therefore presses an entry that no other case has
// touched.
TEST_F(SettingsPageLevel, EveryEntryIsStoredAndTakesEffectAtOnce) {
    Load(1);
    struct Case {
        const char* id;      // the entry
        const char* button;  // what the player presses
        std::function<void()> check;
    };
    auto& drive = sdk::drive::DriveSettings::Instance();
    // The checks capture by reference and run later in the loop, so they read the state at that
    // moment and not at the time the table is built.
    const Case cases[] = {
        {"Controls", "OptControls",
         [&] {
             EXPECT_EQ(Text(ControllerChoice::kKey.data()), "keyboard");
             EXPECT_EQ(drive.controllerType, sdk::drive::ControllerType::Keyboard);
         }},
        {"Steering", "OptSteeringMore",
         [&] {
             // One step up from 1 is 0.25, and the factor is stored as text while the drive
             // settings hold it as a float.
             EXPECT_EQ(Text("tp.settings.steering"), "1.25");
             EXPECT_FLOAT_EQ(drive.steeringSensitivity, 1.25f);
         }},
        {"Tilt", "OptTiltLess",
         [&] {
             EXPECT_EQ(Text("tp.settings.tilt"), "0.75");
             // The tilt setting is a factor on a base of 2.5: one step down gives 0.75, so the
             // drive settings must hold 1.875.
             EXPECT_FLOAT_EQ(drive.accelerometerSensitivity, 2.5f * 0.75f);
         }},
        {"Camera", "OptCamera",
         [&] {
             EXPECT_EQ(Text("tp.settings.camera"), "chaseFar");
             EXPECT_EQ(engine.FindObjectOfType<sdk::drive::CameraRig>()->view,
                       sdk::drive::CameraRig::View::ChaseFar);
         }},
        {"Quality", "OptQuality",
         [&] {
             EXPECT_EQ(Text("tp.settings.quality"), "light");
             // Neither software rendering nor the full lighting option is passed in, a combination
             // that gives full lighting under Auto, so a true result can come only from the stored
             // Light choice.
             EXPECT_TRUE(app::LiteLighting(GS::GraphicsQuality(), false, false))
                 << "light lighting even on a graphics card";
         }},
        {"ShowFps", "OptShowFps",
         [&] {
             EXPECT_EQ(Prefs::GetInt("tp.settings.showFps"), 1);
             EXPECT_TRUE(engine.FindObject("FpsBack", true)->ActiveSelf());
         }},
        {"Sensors", "OptSensors",
         [&] {
             // The fallback of -1 tells a stored 0 from a key that was not written at all; with a
             // fallback of 0 this check would pass without any press.
             EXPECT_EQ(Prefs::GetInt("tp.settings.sensors", -1), 0);
             EXPECT_FALSE(Aids().sensorsOn);
         }},
        {"Guide", "OptGuide",
         [&] {
             EXPECT_EQ(Prefs::GetInt("tp.settings.guide", -1), 0);
             EXPECT_EQ(Aids().guide, ParkingAids::GuideState::Hidden) << "in the bay";
         }},
        {"Ghost", "OptGhost",
         [&] {
             EXPECT_EQ(Prefs::GetInt("tp.settings.ghost", -1), 0);
             EXPECT_FALSE(GS::Ghost());
         }},
        {"Map", "OptMap",
         [&] {
             EXPECT_EQ(Prefs::GetInt("tp.settings.map", -1), 0);
             EXPECT_FALSE(engine.FindObject("MapPanel", true)->ActiveInHierarchy());
         }},
        {"Music", "OptMusicLess",
         [&] {
             EXPECT_EQ(Text("tp.settings.musicVolume"), "0.9");
             EXPECT_FLOAT_EQ(Bus(engine::AudioBus::Music), 0.9f);
             // The music step must leave the other bus alone. This holds only while the Music case
             // stands before the Effects case, which lowers that bus to 0.9.
             EXPECT_FLOAT_EQ(Bus(engine::AudioBus::Effects), 1.0f);
         }},
        {"Effects", "OptEffectsLess",
         [&] {
             EXPECT_EQ(Text("tp.settings.effectsVolume"), "0.9");
             EXPECT_FLOAT_EQ(Bus(engine::AudioBus::Effects), 0.9f);
         }},
    };
    // In the bay, so that the guide and the sensors have something to show.
    ASSERT_TRUE(DriveSolution());
    // Each case walks the whole route from the running level to the page and back, so it also
    // proves that closing the page returns to the pause panel with the level still resumable.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Press("PauseBtn");
        Press("PauseSettingsBtn");
        EXPECT_TRUE(Page().ActiveSelf());
        Press(c.button);
        Press("OptClose");
        EXPECT_FALSE(Page().ActiveSelf()) << "back on the pause page";
        EXPECT_TRUE(gm->pausePanel->ActiveSelf());
        Press("ResumeBtn");
        // The level runs on for two frames before the check, which therefore sees the effect in
        // play and not just on the open page.
        Frames(2);
        c.check();
    }
}

TEST_F(SettingsPageLevel, NumbersStepOnTheirGridAndStopAtTheirEnds) {
    Load(1);
    Press("PauseBtn");
    Press("PauseSettingsBtn");
    // Ten steps of 0.1 take the volume from 1 to 0; the two further presses must leave it there
    // and not go negative.
    for (int i = 0; i < 12; ++i)
        Press("OptEffectsLess");
    EXPECT_FLOAT_EQ(GS::EffectsVolume(), 0);
    EXPECT_EQ(engine.FindObject("OptEffectsValue", true)->GetComponent<engine::Text>()->text, "0%");
    for (int i = 0; i < 3; ++i)
        Press("OptEffectsMore");
    // Adding 0.1 three times in floating point can miss 0.3 by a hair, which would show in the
    // stored text, so the text is compared and not the number.
    EXPECT_EQ(Text("tp.settings.effectsVolume"), "0.3") << "no drift from repeated steps";
    // From 1 in steps of 0.25 the sixth press reaches 2.5, the 250% of the caption; the other
    // fourteen press against the upper end.
    for (int i = 0; i < 20; ++i)
        Press("OptSteeringMore");
    EXPECT_FLOAT_EQ(GS::Steering(), GS::kSensitivityRange.max);
    EXPECT_EQ(engine.FindObject("OptSteeringValue", true)->GetComponent<engine::Text>()->text,
              "250%");
}

TEST(GraphicsQuality, MapsOntoTheRenderersLiteAndFullLighting) {
    using Q = GS::Quality;
    struct Case {
        Q quality;
        bool software, fullLightingOption, lite;
    };
    // Auto is lite only with software rendering and without the full lighting option. Light and
    // Full ignore both flags, which is why each is also tried with the flags that would pull Auto
    // the other way.
    const Case cases[] = {
        {Q::Auto, true, false, true},           {Q::Auto, true, true, false},
        {Q::Auto, false, false, false},         {Q::Light, false, false, true},
        {Q::Light, true, true, true},           {Q::Full, true, false, false},
        {static_cast<Q>(7), true, false, true},  // an unknown value is automatic
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::LiteLighting(c.quality, c.software, c.fullLightingOption), c.lite)
            << static_cast<int>(c.quality) << c.software << c.fullLightingOption;
    }
}

class SettingsPageMenu : public testing::MenuFixture {};

TEST_F(SettingsPageMenu, OpensFromTheSettingsPanelAndTheBackKeyReturnsToIt) {
    LoadMenu();
    Run(1);
    Click("MenuSettings");
    Run(1);
    Click("OptMoreBtn");
    Run(1);
    Menu& menu = *Menu::instance;
    EXPECT_EQ(menu.currentPage, "Options");
    // In the menu an open page has scale 1 and a closed one scale 0, so the scale is what tells
    // whether it shows.
    EXPECT_FLOAT_EQ(engine_->FindObject("OptionsPage", true)->LocalScale().x, 1);
    Click("OptSensors");
    EXPECT_FALSE(GS::Sensors());
    // Back from this page must lead one level up, to the settings panel. The page is then opened
    // again to show that its own close button takes the same way.
    menu.HandleBackEvent();
    Run(1);
    EXPECT_EQ(menu.currentPage, "Settings");
    EXPECT_FLOAT_EQ(engine_->FindObject("OptionsPage", true)->LocalScale().x, 0);
    Click("OptMoreBtn");
    Run(1);
    Click("OptClose");
    Run(1);
    EXPECT_EQ(menu.currentPage, "Settings");
}

// Every row of the page, a setting added to the table too: its caption shows what the setting
// reads as, and a press (less, for a number) changes the stored setting and the caption with it.
TEST_F(SettingsPageMenu, EveryRowShowsItsSettingAndAPressChangesBoth) {
    LoadMenu();
    Run(1);
    Click("MenuSettings");
    Run(1);
    Click("OptMoreBtn");
    Run(1);
    // A stepper shows its value in an object of its own, named with "Value" at the end; other
    // entries carry it in the "Text" child of their button. A missing caption reads the same
    // before and after the press, so the row fails the comparison instead of crashing.
    const auto caption = [&](const SettingsEntry& e) {
        const std::string id = "Opt" + std::string(e.id);
        const engine::Object* o = engine_->FindObject(e.stepper ? id + "Value" : id, true);
        if (o && !e.stepper) o = o->Find("Text");
        return o ? o->GetComponent<engine::Text>()->text : std::string("(no caption)");
    };
    for (const SettingsEntry& e : SettingsEntries()) {
        if (!e.setting) continue;  // the controls choice: a case of its own above
        SCOPED_TRACE(std::string(e.id));
        const std::string key(e.setting->key);
        // The key must still be unset here, so a row that shared its key with an earlier one would
        // fail at this point.
        EXPECT_FALSE(Prefs::HasKey(key));
        const std::string before = caption(e);
        Click("Opt" + std::string(e.id) + (e.stepper ? "Less" : ""));
        Frame();
        EXPECT_TRUE(Prefs::HasKey(key));
        EXPECT_NE(caption(e), before);
    }
}

}  // namespace
}  // namespace game
