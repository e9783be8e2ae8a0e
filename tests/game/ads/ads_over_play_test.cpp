// Full-screen ads over a level: while one is up the application is in the background, so the
// countdown, the vehicle and the level's keys and buttons all wait until it closes.
#include <string>

#include "engine/input/scripted_input.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/layout.h"
#include "game/ads/ad_controller.h"
#include "game/ads/admob_manager.h"
#include "game/ads/call_backs_controller.h"
#include "sdk/adnet/simulation.h"
#include "tests/game/play/ingame_fixture.h"

namespace game {
namespace {

using sdk::adnet::AdFormat;
using sdk::adnet::Simulation;

class AdsOverPlayTest : public InGameFixture {
  protected:
    void SetUp() override {
        InGameFixture::SetUp();
        AdmobManager::ResetStatics();
        sdk::adnet::SimulationSettings s;
        s.autoClose = false;
        s.consentRequired = false;
        Simulation::Configure(s);
        facade = &engine::Object::Create("AdController").AddComponent<AdController>();
        engine::Object& ads = engine::Object::Create("AdsManager");
        ads.AddComponent<CallBacksController>();
        manager = &ads.AddComponent<AdmobManager>();
        manager->adController = facade;
        Frames(1);
        facade->CancelInvoke();  // no menu: the level is loaded below
        Seconds(1);              // the first ads are loaded
        Load(1);
        Seconds(1);
    }
    void TearDown() override {
        AdmobManager::ResetStatics();
        InGameFixture::TearDown();
    }
    // Brings up an ad of the format as the game does in a level.
    void Show(AdFormat format) {
        switch (format) {
            case AdFormat::Interstitial:
                facade->ShowInterstitialAd();
                break;
            case AdFormat::Rewarded:
                gm->OnSaveMeCrash();  // the crash continue's video
                break;
            default:  // the app-open ad, on coming back to the foreground
                engine.SetApplicationPaused(true);
                engine.SetApplicationPaused(false);
        }
    }
    engine::Vec2 CentreOf(const char* name) {
        engine::Object* o = engine.FindObject(name);
        return o ? engine::ui::ScreenRect(*o).Center() : engine::Vec2{0, 0};
    }

    AdController* facade = nullptr;
    AdmobManager* manager = nullptr;
    engine::ScriptedInput input;
};

// The level goes on only while no ad is up: an interstitial, a rewarded video (the crash
// continue's, which must leave the wreck where it is) or an app-open ad after a return to the
// foreground. Escape, F and a click on the gear lever's D under the ad reach nothing.
class EachFullScreenAd : public AdsOverPlayTest, public ::testing::WithParamInterface<AdFormat> {};

TEST_P(EachFullScreenAd, HoldsTheLevelStillAndTakesItsInput) {
    ASSERT_TRUE(gm && gm->player.Alive());
    auto* body = gm->player->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    const int gear = GearManager::gearisIn;
    const engine::Vec2 gearD = CentreOf("GearD");

    Show(GetParam());
    Frames(2);
    ASSERT_TRUE(Simulation::Overlay());
    EXPECT_EQ(Simulation::Overlay()->format, GetParam());
    EXPECT_TRUE(engine.ApplicationPaused());
    body->SetVelocity({0, 0, 8});  // a wreck still rolling
    const engine::Vec3 at = gm->player->Position();
    const float clock = gm->currentTime;
    input.TapKey(engine::Key::Escape);
    input.TapKey(engine::Key::F);
    input.Click(gearD);
    Seconds(2.5);

    EXPECT_EQ(gm->currentTime, clock);
    EXPECT_EQ(gm->player->Position(), at);
    EXPECT_FALSE(gm->pausePanel->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(GearManager::gearisIn, gear);

    ASSERT_TRUE(RunUntil([] { return Simulation::PressClose(); }, 10));
    EXPECT_FALSE(engine.ApplicationPaused());
    Seconds(0.5);
    EXPECT_LT(gm->currentTime, clock);  // the countdown runs again
    EXPECT_FALSE(gm->pausePanel->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Formats, EachFullScreenAd,
                         ::testing::Values(AdFormat::Interstitial, AdFormat::Rewarded,
                                           AdFormat::AppOpen),
                         [](const auto& info) {
                             return std::string(sdk::adnet::FormatName(info.param));
                         });

}  // namespace
}  // namespace game
