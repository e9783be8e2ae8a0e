// The next video of the level and vehicle unlocks on the simulated network: asked for half a
// second after a reward, it is seldom loaded yet, so the please-wait popup shows and the video
// starts as soon as it loads, or the popup's retry is left to the player after a while.
#include <algorithm>

#include "game/ads/admob_manager.h"
#include "game/ads/call_backs_controller.h"
#include "sdk/adnet/simulation.h"
#include "tests/game/menu/menu_fixture.h"

namespace game::testing {
namespace {

using sdk::adnet::AdFormat;
using sdk::adnet::Simulation;

class MenuNextVideoTest : public MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        AdmobManager::ResetStatics();
        sdk::adnet::SimulationSettings s;
        s.autoClose = false;
        s.consentRequired = false;
        Simulation::Configure(s);
        auto& facade = engine::Object::Create("AdController").AddComponent<AdController>();
        engine::Object& ads = engine::Object::Create("AdsManager");
        ads.AddComponent<CallBacksController>();
        ads.AddComponent<AdmobManager>().adController = &facade;
        Frame();
        facade.CancelInvoke();  // the menu is loaded here
        Run(1);                 // the first ads are loaded
        GameData::UnlockLevel(1, 1);
        LoadMenu();
    }
    void TearDown() override {
        MenuFixture::TearDown();
        AdmobManager::ResetStatics();
    }
    bool RewardedOnScreen() {
        const auto overlay = Simulation::Overlay();
        return overlay && overlay->format == AdFormat::Rewarded;
    }
    // Runs frames until done() holds, for at most seconds; whether it held.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // The player watches the video on screen to its reward and closes it.
    void WatchToTheEnd() {
        ASSERT_TRUE(RewardedOnScreen());
        ASSERT_TRUE(RunUntil([] { return Simulation::PressClose(); }, 10));
    }
    static int NotReadyLines() {
        const auto& lines = engine::Log::Lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const auto& l) {
            return l.text == "Rewarded ad is not ready yet.";
        }));
    }
    // Starts the unlock of the flow (level 2: two videos; rally vehicle 2: six).
    void StartUnlock(bool vehicle) {
        if (vehicle) {
            OpenVehiclePage();
            M().OnNextPlayer();
            Click("VehicleWatch");
        } else {
            OpenLevelPage();
            Click("Level2Watch");
        }
    }
};

// After each reward of an unfinished unlock the next video comes up by itself, with the
// please-wait popup up while it loads, and no "not ready" refusal on the way.
TEST_F(MenuNextVideoTest, TheNextVideoStartsAsSoonAsItLoads) {
    for (const bool vehicle : {false, true}) {
        SCOPED_TRACE(vehicle ? "vehicle" : "level");
        SetUp();
        StartUnlock(vehicle);
        WatchToTheEnd();
        Run(0.6);
        EXPECT_FALSE(Simulation::Overlay());  // the next one is still loading
        EXPECT_TRUE(PopUp().IsShown());
        EXPECT_EQ(PopUp().Layout(), PopUpManager::retry);
        EXPECT_EQ(PopUp().titleTxt->text, "LOADING");
        ASSERT_TRUE(RunUntil([this] { return RewardedOnScreen(); }, 3));
        EXPECT_EQ(NotReadyLines(), 0);
        WatchToTheEnd();
        Run(0.2);
        if (vehicle) {
            EXPECT_EQ(GameData::AlreadyWatchVideo(2, "Car"), 2);
            EXPECT_TRUE(RunUntil([this] { return RewardedOnScreen(); }, 3));  // the third
        } else {
            EXPECT_TRUE(GameData::IsLevelUnlock(2, 1));
            EXPECT_EQ(PopUp().Layout(), PopUpManager::yesNo);
            Run(3);
            EXPECT_FALSE(Simulation::Overlay());
        }
        EXPECT_EQ(NotReadyLines(), 0);
        TearDown();
    }
}

// No video within the bound: the wait ends with a line, the popup stays with its retry, and a
// video that loads later does not start by surprise; the retry shows it. A player who closes
// the popup while it waits gets no video either.
TEST_F(MenuNextVideoTest, TheWaitEndsAfterItsBoundOrWithThePopup) {
    for (const bool closesPopup : {false, true}) {
        SCOPED_TRACE(closesPopup ? "popup closed" : "no fill");
        SetUp();
        StartUnlock(false);
        Simulation::ScriptLoad(AdFormat::Rewarded, sdk::adnet::LoadOutcome::NoFill);
        WatchToTheEnd();
        Run(0.6);
        ASSERT_TRUE(PopUp().IsShown());
        if (closesPopup) {
            PopUp().OnClosePopUP();
            Run(3);
        } else {
            Run(Menu::kNextVideoWaitSeconds + 0.5);
            EXPECT_TRUE(
                engine::Log::Contains("Menu: no rewarded video came within 10 s; the "
                                      "popup's retry asks again."));
            EXPECT_TRUE(PopUp().IsShown());
            EXPECT_EQ(PopUp().Layout(), PopUpManager::retry);
        }
        EXPECT_FALSE(Simulation::Overlay());
        AdmobManager::instance->LoadRewardAd();  // a video is there at last
        Run(1);
        EXPECT_FALSE(Simulation::Overlay());
        if (!closesPopup) {
            Click("PopUpRetry");
            EXPECT_TRUE(RewardedOnScreen());
        }
        TearDown();
    }
}

}  // namespace
}  // namespace game::testing
