// The sound and music toggles and the slider-bound volume.
#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/menu/menu.h"
#include "game/menu/sound_settings.h"

namespace game {
namespace {

// Builds the toggles and the volume component on bare objects and checks each against what it
// drives: stored preferences, the listener's volume or a music source, and the button's picture. A
// toggle reads its preferences as soon as it is added, so a test writes them before that.
// Preferences, log and the menu's statics are shared by the whole process, so they are reset
// before each test.
class SoundSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::Clear();
        engine::Prefs::Use(nullptr);
        Menu::ResetStatics();
    }
    // The statics outlive the fixture and must not carry this test's menu into the next one.
    void TearDown() override { Menu::ResetStatics(); }

    // A toggle button as the settings panel has it: an image, then the component.
    template <class T>
    T& Toggle() {
        // The image goes on first, because the toggle sets its picture while it is being added.
        engine::Object& o = engine::Object::Create("Toggle");
        o.AddComponent<engine::Image>();
        return o.AddComponent<T>();
    }
    template <class T>
    const std::string& Picture(T& toggle) {
        // The template keyword is needed because the type of toggle depends on T; without it the <
        // would be read as less-than.
        return toggle.template GetComponent<engine::Image>()->sprite;
    }

    // A member, so it exists before SetUp and the test body create objects, and outlasts TearDown.
    engine::Engine engine;
};

TEST_F(SoundSettingsTest, AFreshInstallationStartsWithSoundAndMusicOn) {
    // Any value other than 1 will do: it shows that the toggle sets the volume itself.
    engine::AudioListener::SetVolume(0.3f);
    auto& sound = Toggle<SoundOnOff>();
    auto& music = Toggle<MusicOnOff>();
    EXPECT_EQ(engine::Prefs::GetString("Sound"), "On");
    EXPECT_EQ(engine::Prefs::GetString("Music"), "On");
    EXPECT_EQ(engine::Prefs::GetInt("OneTimeSoundCheck"), 1);
    EXPECT_EQ(engine::Prefs::GetInt("OneTimeMusicCheck"), 1);
    EXPECT_TRUE(engine::Log::Contains("MusicOn"));
    EXPECT_EQ(engine::AudioListener::Volume(), 1);
    EXPECT_EQ(Picture(sound), sound.onTexture);
    EXPECT_EQ(Picture(music), music.onTexture);
}

TEST_F(SoundSettingsTest, TheDefaultsAreWrittenOnlyOnce) {
    // The flags say the defaults were already written, while the values themselves are missing.
    engine::Prefs::SetInt("OneTimeSoundCheck", 1);
    engine::Prefs::SetInt("OneTimeMusicCheck", 1);
    auto& sound = Toggle<SoundOnOff>();
    auto& music = Toggle<MusicOnOff>();
    EXPECT_FALSE(engine::Prefs::HasKey("Sound"));  // a missing key counts as off
    EXPECT_FALSE(engine::Prefs::HasKey("Music"));
    EXPECT_FALSE(engine::Log::Contains("MusicOn"));
    EXPECT_EQ(engine::AudioListener::Volume(), 0);
    EXPECT_EQ(Picture(sound), sound.OffTexture);
    EXPECT_EQ(Picture(music), music.OffTexture);
}

TEST_F(SoundSettingsTest, SwitchingSoundOffSilencesEverythingAndIsRemembered) {
    auto& sound = Toggle<SoundOnOff>();
    // A fresh start is on, so the first press switches off.
    sound.SwitchSound();
    EXPECT_EQ(engine::AudioListener::Volume(), 0);
    EXPECT_EQ(engine::Prefs::GetString("Sound"), "Off");
    EXPECT_EQ(Picture(sound), sound.OffTexture);

    engine::AudioListener::SetVolume(1);  // whatever another scene left
    auto& next = Toggle<SoundOnOff>();    // the next menu visit
    EXPECT_EQ(engine::AudioListener::Volume(), 0);
    EXPECT_EQ(Picture(next), next.OffTexture);
    // This toggle started from the stored \"Off\", so one press turns sound on again.
    next.SwitchSound();
    EXPECT_EQ(engine::AudioListener::Volume(), 1);
    EXPECT_EQ(engine::Prefs::GetString("Sound"), "On");
    EXPECT_EQ(Picture(next), next.onTexture);
}

TEST_F(SoundSettingsTest, SwitchingMusicDrivesTheMenuMusicAtOnce) {
    engine::Object& m = engine::Object::Create("Menu");
    Menu& menu = m.AddComponent<Menu>();
    engine::Object& src = engine::Object::Create("Music");
    auto& source = src.AddComponent<engine::AudioSource>();
    source.playOnAwake = true;
    // The toggle is never handed this source; it has to reach it through the menu.
    menu.bgSource = &source;
    auto& music = Toggle<MusicOnOff>();
    EXPECT_TRUE(source.Enabled());
    music.SwitchMusic();
    EXPECT_EQ(engine::Prefs::GetString("Music"), "Off");
    EXPECT_FALSE(source.Enabled());
    EXPECT_EQ(Picture(music), music.OffTexture);
    music.SwitchMusic();
    EXPECT_EQ(engine::Prefs::GetString("Music"), "On");
    EXPECT_TRUE(source.Enabled());
    // The test never set loop, so it comes from the code that handles the music.
    EXPECT_TRUE(source.loop);
    EXPECT_EQ(Picture(music), music.onTexture);
}

// Off shows grey and back on shows the colour the button was made with, also when the toggle
// starts off (its first picture is the off one).
TEST_F(SoundSettingsTest, OffLooksGreyAndOnKeepsTheButtonsColour) {
    const engine::Color green{0.3f, 0.78f, 0.27f, 1};
    for (bool startOn : {true, false}) {
        SCOPED_TRACE(startOn ? "starting on" : "starting off");
        // Each pass starts from clean preferences. The two flags below keep the first-run defaults
        // from replacing a stored \"Off\" with \"On\".
        engine::Prefs::Use(nullptr);
        engine::Prefs::SetString("Sound", startOn ? "On" : "Off");
        engine::Prefs::SetString("Music", startOn ? "On" : "Off");
        engine::Prefs::SetInt("OneTimeSoundCheck", 1);
        engine::Prefs::SetInt("OneTimeMusicCheck", 1);
        engine::Object& so = engine::Object::Create("Sound");
        so.AddComponent<engine::Image>().color = green;
        auto& sound = so.AddComponent<SoundOnOff>();
        engine::Object& mo = engine::Object::Create("Music");
        mo.AddComponent<engine::Image>().color = green;
        auto& music = mo.AddComponent<MusicOnOff>();
        for (int press = 0; press < 3; ++press) {
            // The check comes before the press, so press 0 sees the starting picture. Starting on
            // gives on, off, on; starting off gives off, on, off.
            const bool on = startOn == (press % 2 == 0);
            for (engine::Object* o : {&so, &mo}) {
                const engine::Color c = o->GetComponent<engine::Image>()->color;
                EXPECT_EQ(c.g == green.g && c.r == green.r, on) << o->name << " press " << press;
                // Green has 0.3 red and 0.78 green, which are 0.48 apart, so only a grey passes
                // the 0.05 limit. When on, the tolerance of 1 lets the button's colour through.
                EXPECT_NEAR(c.r, c.g, on ? 1 : 0.05f) << o->name;  // off is grey
            }
            sound.SwitchSound();
            music.SwitchMusic();
        }
    }
}

TEST_F(SoundSettingsTest, TheSliderSetsItsSourcesVolumeAsAFractionOfItsRange) {
    engine::Object& o = engine::Object::Create("Ride");
    auto& source = o.AddComponent<engine::AudioSource>();
    auto& volume = o.AddComponent<SoundBaseOnSlider>();
    engine::Object& s = engine::Object::Create("Slider");
    auto& slider = s.AddComponent<engine::Slider>();
    // With a range of 20, a value of 10 is half volume; passing the raw value on would give 10.
    slider.SetMaxValue(20);
    volume.speedSlider = &slider;
    engine.Frame(1.0 / 60);  // start: finds its source
    const std::pair<float, float> cases[] = {{20, 1}, {10, 0.5f}, {0, 0}};
    for (const auto& [value, expected] : cases) {
        slider.SetValue(value);
        // Nothing connects the slider's changes to the component here, so its handler is called by
        // hand.
        volume.ChangeOfVolue();
        EXPECT_FLOAT_EQ(source.Volume(), expected) << value;
    }
}

TEST_F(SoundSettingsTest, TheSliderWithoutASourceDoesNothing) {
    engine::Object& o = engine::Object::Create("Silent");
    auto& volume = o.AddComponent<SoundBaseOnSlider>();
    engine.Frame(1.0 / 60);
    // There is no source on the object and no slider set, and the call still has to return
    // quietly.
    volume.ChangeOfVolue();
    EXPECT_FALSE(volume._theAudio.Alive());
}

}  // namespace
}  // namespace game
