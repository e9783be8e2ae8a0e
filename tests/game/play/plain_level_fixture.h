/*
 * Provides the base for tests that run the level controller without loading a real level. SetUp
 * resets the shared state, registers scenes and resources that record their use, and then wires
 * the controller's references to freshly made objects. A test calls StartLevel, moves time on with
 * Frame or Seconds, and checks pages through Shown and Hidden. Scene loads, clicks and beeps
 * collect in the fixture's members, so their number and order can be checked afterwards.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/ads/ad_controller.h"
#include "game/play/game_manager.h"
#include "game/progress/game_data.h"

namespace game {

// A level controller on plain objects: its pages, texts, ring and controls are bare objects
// with the components the controller touches, and "Menu" / "InGame" are empty scenes whose
// loads can be observed. No level content, no vehicle, no physics.
class PlainLevelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Preferences and game statics outlive a single test, so both are reset before the
        // controller runs its first frame.
        engine::Prefs::Use(nullptr);
        GameData::ResetStaticsForTests();
        engine::Log::Clear();
        engine.RegisterScene(0, "Boot", [] {});
        engine.RegisterScene(1, "Menu", [] {});
        engine.RegisterScene(2, "InGame", [] {});
        // Appends each name with a separator, so loading the menu and then the level reads
        // "Menu;InGame;" and a repeated load shows up too.
        engine.onSceneLoaded = [this](const std::string& name) { loaded += name + ";"; };
        // Counts the clicks and beeps: their resources are created by these names.
        engine.RegisterResource("ButtonClick", [this]() -> engine::Object& {
            ++clicks;
            return engine::Object::Create("ButtonClick");
        });
        engine.RegisterResource("BeapSound", [this]() -> engine::Object& {
            // Stores the game time rather than a count, so a test can check the spacing of the
            // beeps as well as their number.
            beeps.push_back(engine::Time::GameTime());
            return engine::Object::Create("BeapSound");
        });
        Build();
    }
    void TearDown() override {
        // The time scale is global: a test that ends while the game is paused would otherwise slow
        // or stop the next one.
        engine::Time::SetTimeScale(1);
        GameData::ResetStaticsForTests();
    }

    // A page can start hidden in two ways: active at scale 0, as by default, or at full scale but
    // inactive. Build picks one for each page, and Hidden accepts both.
    engine::Object& Page(const char* name, engine::Vec3 scale = engine::Vec3(0, 0, 1),
                         bool active = true) {
        engine::Object& o = engine::Object::Create(name);
        o.SetLocalScale(scale);
        o.SetActive(active);
        return o;
    }
    engine::Text& TextObj(const char* name) {
        return engine::Object::Create(name).AddComponent<engine::Text>();
    }

    // Has to finish before the first frame, because the controller's start runs there and works
    // with these references.
    void Build() {
        gm.timerText = &TextObj("TimerText");
        gm.pausePanel = &Page("PausePanel", engine::Vec3(1), false);
        gm.saveMePanel = &Page("SaveMePanel");
        gm.saveMeCrash = &Page("SaveMeCrash", engine::Vec3(0));
        gm.noThanksSC = &Page("NoThanksSC", engine::Vec3(0));
        gm.levelFailedObj = &Page("LevelFailed");
        // Starts disabled, so a test can tell whether the sound has been switched on since.
        gm.levelFailedObj->AddComponent<engine::AudioSource>().SetEnabled(false);
        gm.blackFadeCom = &Page("BlackFadeCom", engine::Vec3(1), false);
        gm.LevelCompletedPanel = &Page("LevelCompletedPanel", {0, 0, 1}, false);
        gm.LevelCompletedPanel->AddComponent<engine::AudioSource>().SetEnabled(false);
        gm.levelcleared = &Page("LevelCleared", engine::Vec3(1), false);
        gm.gamewin = &Page("GameWin", engine::Vec3(1), false);
        gm.ratebyWin = &Page("RateByWin", engine::Vec3(1), false);
        gm.bottomContent = &Page("BottomContent", engine::Vec3(1));
        gm.bottomContent->SetLocalPosition({0, -1400, 0});
        gm.playLC = &Page("PlayLC", engine::Vec3(0));
        gm.playExit = &Page("PlayExit", engine::Vec3(1), false);
        gm.ifVip = &Page("IfVip", engine::Vec3(1), false);
        gm.ifNoVip = &Page("IfNoVip", engine::Vec3(1), false);
        gm.minutesRewards = &Page("MinutesRewards", engine::Vec3(0));
        gm.coinsAnimationPack = &Page("CoinsAnimationPack", engine::Vec3(1), false);
        gm.loadingPanel = &Page("LoadingPanel", engine::Vec3(1), false);
        gm.loadingMsg = &TextObj("LoadingTip");
        for (int i = 0; i < 3; ++i) {
            // The temporary string lives until the end of the whole expression, so the pointer
            // from c_str stays valid throughout the Page call.
            gm.stars.emplace_back(
                &Page(("Star" + std::to_string(i + 1)).c_str(), engine::Vec3(1), false));
        }
        gm.scoreTxt = &TextObj("ScoreTxt");
        gm.scoreBorderTxt = &TextObj("ScoreBorderTxt");
        gm.levelbestTxt = &TextObj("LevelbestTxt");
        gm.levelbestborderTxt = &TextObj("LevelbestBorderTxt");
        gm.totalTxt = &TextObj("TotalTxt");
        gm.totalborderTxt = &TextObj("TotalBorderTxt");
        engine::Object& ring = engine::Object::Create("ParkingRing");
        gm.parkingImage = &ring.AddComponent<engine::Image>();
        // Only the object is switched off; the image on it stays enabled, so activating the ring
        // is enough to show it.
        ring.SetActive(false);
        control = &engine::Object::Create("PauseBtn").AddComponent<engine::Image>();
        gm.InGameContent.emplace_back(control);
        drawn = &engine::Object::Create("DirectionBg").AddComponent<engine::Image>();
        gm.ingameImages.emplace_back(drawn);
        gm.directionImage =
            &engine::Object::Create("DirectionImage").AddComponent<engine::RawImage>();
        gm.directionImage->SetEnabled(false);
        gm.dImage = {"up", "left", "right"};
        crash = &engine::Object::Create("CrashSound").AddComponent<engine::AudioSource>();
        gm.crashSound = crash;
    }

    // Starts the scene (the controller's start runs in the first frame) and the level.
    void StartLevel(int level = 1) {
        // Written before the frame, so the controller's start already finds the chosen level.
        engine::Prefs::SetInt("Level", level);
        Frame();
        gm.StartGame();
        // Drops what the start logged, so a test's log checks see only what its own steps cause.
        engine::Log::Clear();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1.0 / 60);
    }
    // Adding a half rounds to the nearest frame: 4.1 seconds gives 246.5, cut to 246. Without it,
    // a product a hair under a whole number would lose a frame.
    void Seconds(double s) { Frame(static_cast<int>(s * 60 + 0.5)); }
    // Asks for nearly full scale in x and y, which leaves room for rounding at the end of a scale
    // animation. It is not the opposite of Hidden: a page at half scale is neither.
    static bool Shown(const engine::Ref<engine::Object>& page) {
        const engine::Object* o = page.Get();
        return o && o->ActiveInHierarchy() && o->LocalScale().x > 0.99f &&
               o->LocalScale().y > 0.99f;
    }
    static bool Hidden(const engine::Ref<engine::Object>& page) {
        // A reference to a destroyed or unset object counts as hidden, while Shown reports false
        // for it.
        const engine::Object* o = page.Get();
        return !o || !o->ActiveInHierarchy() || o->LocalScale().x == 0;
    }
    std::string Timer() const { return gm.TimerString(); }

    // The order of these members matters: the engine must exist before the object is created, and
    // the object before the controller is added to it. The controller is therefore there before
    // SetUp, but its fields are filled in by Build.
    engine::Engine engine;
    engine::Object& gmObj = engine::Object::Create("GameManager");
    GameManager& gm = gmObj.AddComponent<GameManager>();
    engine::Image* control = nullptr;
    engine::Image* drawn = nullptr;
    engine::AudioSource* crash = nullptr;
    std::string loaded;
    int clicks = 0;
    std::vector<double> beeps;
};

}  // namespace game
