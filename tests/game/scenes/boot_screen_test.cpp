// The boot scene's screen: the game's title bouncing in and a progress bar that fills over the
// three seconds before the menu, which it gives way to; and the consent form dressed in the
// game's look with the network's texts and buttons.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/ad_controller.h"
#include "game/ads/admob_manager.h"
#include "game/menu/menu.h"
#include "game/popup/pop_up_manager.h"
#include "game/progress/game_data.h"
#include "game/scenes/boot_screen.h"
#include "game/scenes/scenes.h"
#include "sdk/adnet/simulation.h"

namespace game {
namespace {

// Plays the boot scene frame by frame on an engine of its own, with the ad network replaced by its
// simulation. Each test calls Boot once, then moves time on with Run and looks objects up by name.
class BootScreenTest : public ::testing::Test {
  protected:
    // The save, the ad classes, the popup manager and the menu keep their state in statics that
    // outlive a test, so each test starts by clearing them.
    void SetUp() override {
        engine::Log::Clear();
        engine::Prefs::Use(nullptr);
        GameData::ResetStaticsForTests();
        AdmobManager::ResetStatics();
        AdController::instance.Reset();
        PopUpManager::instance.Reset();
        Menu::ResetStatics();
    }
    // The engine goes first, so that the scene's objects are gone before the statics are reset
    // under them.
    void TearDown() override {
        engine_.reset();
        AdmobManager::ResetStatics();
        AdController::instance.Reset();
        Menu::ResetStatics();
    }
    // The simulation learns whether consent is required before the scene loads, so that the boot
    // scene starts with the answer already in place.
    void Boot(bool consent) {
        engine_ = std::make_unique<engine::Engine>();
        sdk::adnet::SimulationSettings s;
        s.consentRequired = consent;
        sdk::adnet::Simulation::Configure(s);
        RegisterScenes(*engine_);
        engine_->LoadSceneNow(kBootSceneIndex);
    }
    // Adding 0.5 rounds to the nearest whole frame, so a product that lands just under a whole
    // number loses none: 1.45 s is 87 frames.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
            engine_->Frame(1.0 / 60);
    }
    engine::Object* Find(const char* name) { return engine_->FindObject(name, true); }

    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(BootScreenTest, TheTitleAndABarFillingOverThreeSecondsThenTheMenu) {
    Boot(false);
    Run(0.1);
    engine::Object* title = Find("BootTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(Find("BootTitleText")->GetComponent<engine::Text>()->text, "TRAIL PARK");
    EXPECT_LT(title->LocalScale().x, 1) << "it bounces in";
    // Now 1.5 s of the three have passed, hence the half-full bar; the tolerance of 0.05 allows
    // for 0.15 s, or nine frames.
    Run(1.4);
    EXPECT_NEAR(title->LocalScale().x, 1, 1e-3);
    auto* bar = Find("BootBar")->GetComponent<engine::Image>();
    EXPECT_NEAR(bar->FillAmount(), 0.5f, 0.05f);
    const float carAtHalf = Find("BootCar")->LocalPosition().x;
    // At 2.95 s the bar should stand at about 0.983, inside the 0.03 allowed below full.
    Run(1.45);  // just before the menu comes
    EXPECT_NEAR(bar->FillAmount(), 1, 0.03f);
    EXPECT_GT(Find("BootCar")->LocalPosition().x, carAtHalf) << "the car drives along";
    // This crosses the three-second mark and the boot scene goes, so title and bar must not be
    // read from here on.
    Run(0.2);
    EXPECT_EQ(engine_->ActiveScene().name, "Menu");
    EXPECT_EQ(Find("BootScreen"), nullptr) << "it goes with its scene";
}

TEST_F(BootScreenTest, TheConsentFormWearsTheGamesLookWithTheNetworksWords) {
    Boot(true);
    Run(0.5);
    ASSERT_TRUE(sdk::adnet::Simulation::ConsentFormShown());
    engine::Object* panel = Find("ConsentPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetComponent<engine::Image>()->sprite, "panel_round");
    EXPECT_EQ(Find("ConsentTitle")->GetComponent<engine::Text>()->text, "Your privacy choices");
    engine::Object* accept = Find("ConsentAccept");
    engine::Object* reject = Find("ConsentReject");
    ASSERT_TRUE(accept && reject);
    EXPECT_EQ(accept->GetComponent<engine::Image>()->sprite, "button_green");
    // Both buttons name their caption "Text", so it is looked up under its own button and not in
    // the whole scene.
    EXPECT_EQ(accept->Find("Text")->GetComponent<engine::Text>()->text, "Consent");
    EXPECT_EQ(reject->Find("Text")->GetComponent<engine::Text>()->text, "Do not consent");
    accept->GetComponent<engine::Button>()->Click();
    Run(0.2);
    EXPECT_FALSE(sdk::adnet::Simulation::ConsentFormShown());
}

}  // namespace
}  // namespace game
