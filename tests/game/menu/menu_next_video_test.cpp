// The next video of the level and vehicle unlocks on the simulated network: asked for half a
// second after a reward, it is seldom loaded yet, so it starts as soon as it loads. The vehicle
// unlock waits behind the please-wait popup, whose retry is left to the player after a while;
// the level unlock shows no popup at all, and its watch button is the way on.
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

// After each reward of an unfinished unlock the next video comes up by itself, and no "not
// ready" refusal on the way; while it loads the vehicle unlock shows the please-wait popup and
// the level unlock nothing but its refreshed button.
TEST_F(MenuNextVideoTest, TheNextVideoStartsAsSoonAsItLoads) {
    for (const bool vehicle : {false, true}) {
        SCOPED_TRACE(vehicle ? "vehicle" : "level");
        SetUp();
        StartUnlock(vehicle);
        WatchToTheEnd();
        Run(0.6);
        EXPECT_FALSE(Simulation::Overlay());  // the next one is still loading
        if (vehicle) {
            EXPECT_TRUE(PopUp().IsShown());
            EXPECT_EQ(PopUp().Layout(), PopUpManager::retry);
            EXPECT_EQ(PopUp().titleTxt->text, "LOADING");
        } else {
            EXPECT_FALSE(PopUp().IsShown()) << "a level video shows no popup";
            EXPECT_EQ(GameData::AlreadyWatchVideo(2, "Level"), 1) << "the button counts one";
        }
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
        StartUnlock(true);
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

// A level's unlock waits without a popup while its page is up: after the bound it gives up with
// a line, a video loaded later does not start by surprise, and the watch button asks again.
// Leaving the page, or tapping the level again, ends the wait too.
TEST_F(MenuNextVideoTest, TheLevelWaitEndsAfterItsBoundOrWhenThePlayerMovesOn) {
    enum class Then { Waits, LeavesThePage, TapsAgain };
    for (const Then then : {Then::Waits, Then::LeavesThePage, Then::TapsAgain}) {
        SCOPED_TRACE(static_cast<int>(then));
        SetUp();
        StartUnlock(false);
        Simulation::ScriptLoad(AdFormat::Rewarded, sdk::adnet::LoadOutcome::NoFill);
        WatchToTheEnd();
        Run(0.6);
        EXPECT_FALSE(PopUp().IsShown());
        if (then == Then::Waits) {
            Run(Menu::kNextVideoWaitSeconds + 0.5);
            EXPECT_TRUE(
                engine::Log::Contains("Menu: no rewarded video came within 10 s; the "
                                      "level's watch button asks again."));
        } else if (then == Then::LeavesThePage) {
            M().OnLevelSeletionClose();
            Run(2);
        } else {
            Click("Level2Watch");  // nothing loaded: the tap's own request finds no video
            Run(0.5);
        }
        AdmobManager::instance->LoadRewardAd();  // a video is there at last
        Run(1);
        EXPECT_FALSE(Simulation::Overlay()) << "no video starts by surprise";
        EXPECT_FALSE(PopUp().IsShown());
        if (then != Then::LeavesThePage) {
            Click("Level2Watch");
            EXPECT_TRUE(RewardedOnScreen());
        }
        TearDown();
    }
}

}  // namespace
}  // namespace game::testing
