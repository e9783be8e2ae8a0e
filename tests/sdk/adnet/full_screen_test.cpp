#include <gtest/gtest.h>

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/text.h"
#include "sdk/adnet/interstitial_ad.h"
#include "sdk/adnet/rewarded_ad.h"
#include "tests/sdk/adnet/network_fixture.h"

namespace sdk::adnet::testing {
namespace {

// A loaded ad whose events are written down as they are raised.
class FullScreenTest : public NetworkTest {
  protected:
    template <class T>
    std::shared_ptr<T> Loaded() {
        std::shared_ptr<T> out;
        T::Load("unit", {}, [&](std::shared_ptr<T> ad, const LoadAdError*) { out = ad; });
        RunFor(0.6);
        EXPECT_TRUE(out);
        Watch(*out);
        return out;
    }
    void Watch(FullScreenAd& ad) {
        ad.OnAdFullScreenContentOpened.Connect([this] { events.push_back("opened"); });
        ad.OnAdImpressionRecorded.Connect([this] { events.push_back("impression"); });
        ad.OnAdPaid.Connect([this](AdValue v) {
            events.push_back("paid " + std::to_string(v.value) + " " + v.currencyCode);
        });
        ad.OnAdClicked.Connect([this] { events.push_back("clicked"); });
        ad.OnAdFullScreenContentClosed.Connect([this] { events.push_back("closed"); });
        ad.OnAdFullScreenContentFailed.Connect(
            [this](AdError e) { events.push_back("failed " + std::to_string(e.code)); });
    }
    engine::Button* CloseButton() {
        engine::Object* o = engine.FindObject("AdOverlay/AdClose");
        return o ? o->GetComponent<engine::Button>() : nullptr;
    }
    std::vector<std::string> events;
};

TEST_F(FullScreenTest, ShowPutsTheAdvertLayerOverTheGameAndRaisesOpenedImpressionPaid) {
    auto ad = Loaded<InterstitialAd>();
    ad->Show();
    EXPECT_FALSE(ad->CanShowAd());
    engine::Object* root = engine.FindObject("AdOverlay");
    ASSERT_NE(root, nullptr);
    EXPECT_GE(root->GetComponent<engine::Canvas>()->sortOrder, 1000);
    EXPECT_EQ(engine.FindObject("AdOverlay/AdTitle")->GetComponent<engine::Text>()->text,
              "Advertisement");
    ASSERT_NE(CloseButton(), nullptr);
    EXPECT_FALSE(CloseButton()->interactable);
    EXPECT_TRUE(events.empty());  // raised by the network, not inside the show call
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid 1500 USD"}));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);  // it sends the application away, not time
}

TEST_F(FullScreenTest, CloseButtonWorksOnlyAfterTheCountdown) {
    auto ad = Loaded<InterstitialAd>();
    ad->Show();
    RunFor(2.9);
    EXPECT_FALSE(Simulation::PressClose());
    EXPECT_FALSE(CloseButton()->interactable);
    RunFor(0.15);
    EXPECT_TRUE(CloseButton()->interactable);
    CloseButton()->Click();  // as the pointer router would
    EXPECT_FALSE(Simulation::Overlay());
    Frames(2);
    EXPECT_EQ(events.back(), "closed");
    EXPECT_EQ(engine.FindObject("AdOverlay"), nullptr);
}

TEST_F(FullScreenTest, ShowFailures) {
    // Shown twice.
    auto a = Loaded<InterstitialAd>();
    a->Show();
    RunFor(3.1);
    ASSERT_TRUE(Simulation::PressClose());
    Frames(1);
    events.clear();
    a->Show();
    Frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"failed 11"});

    // Another ad on screen: the second one is not used up.
    auto b = Loaded<InterstitialAd>();
    auto c = Loaded<InterstitialAd>();
    b->Show();
    events.clear();
    c->Show();
    Frames(1);
    EXPECT_EQ(events.back(), "failed 13");
    EXPECT_TRUE(c->CanShowAd());
    RunFor(3.1);
    ASSERT_TRUE(Simulation::PressClose());

    // A simulated failure uses the ad up and shows nothing.
    Simulation::Settings().failShow = true;
    auto d = Loaded<InterstitialAd>();
    events.clear();
    d->Show();
    EXPECT_FALSE(Simulation::Overlay());
    EXPECT_FALSE(d->CanShowAd());
    Frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"failed 14"});
}

// What the game sees of a full-screen ad: the application goes to the background when it opens
// (one pause notice, no game time), every press lands on its layer, and the application comes
// back when it closes. An ad that fails to show leaves the application where it was.
TEST_F(FullScreenTest, AnAdOnScreenHoldsTheApplicationInTheBackgroundUntilItCloses) {
    struct Pausable : engine::Component {
        std::vector<bool> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p); }
    };
    auto& game = engine::Object::Create("game").AddComponent<Pausable>();
    auto interstitial = Loaded<InterstitialAd>();
    auto rewarded = Loaded<RewardedAd>();
    for (FullScreenAd* ad : {static_cast<FullScreenAd*>(interstitial.get()),
                             static_cast<FullScreenAd*>(rewarded.get())}) {
        SCOPED_TRACE(FormatName(ad->Format()));
        game.seen.clear();
        if (ad == rewarded.get()) {
            rewarded->Show([](Reward) {});
        } else {
            interstitial->Show();
        }
        EXPECT_TRUE(engine.ApplicationPaused());
        EXPECT_EQ(game.seen, std::vector<bool>{true});
        const double gameTime = engine::Time::GameTime();
        RunFor(5.1);
        EXPECT_EQ(engine::Time::GameTime(), gameTime);
        for (const engine::Vec2 corner : {engine::Vec2{2, 2}, engine::Vec2{1900, 1070}}) {
            const engine::Object* hit = engine::ui::HitTest(corner);
            ASSERT_NE(hit, nullptr);
            EXPECT_TRUE(hit->IsChildOf(*engine.FindObject("AdOverlay")));
        }
        ASSERT_TRUE(Simulation::PressClose());
        EXPECT_FALSE(engine.ApplicationPaused());
        EXPECT_EQ(game.seen, (std::vector<bool>{true, false}));
        Frames(1);
        EXPECT_GT(engine::Time::GameTime(), gameTime);
    }
    game.seen.clear();
    Simulation::Settings().failShow = true;
    Loaded<InterstitialAd>()->Show();
    Frames(2);
    EXPECT_FALSE(engine.ApplicationPaused());
    EXPECT_TRUE(game.seen.empty());
}

// An ad destroyed while on screen (a new load of its format) raises nothing more but its close:
// the game clears its showing flag on it.
TEST_F(FullScreenTest, AnAdDestroyedOnScreenRaisesOnlyItsClose) {
    auto ad = Loaded<InterstitialAd>();
    ad->Show();
    ad->Destroy();
    RunFor(3.1);
    Simulation::PressClose();
    Frames(2);
    EXPECT_EQ(events, std::vector<std::string>{"closed"});
}

TEST_F(FullScreenTest, RewardedVideoEarnsItsRewardWhenWatchedToTheEnd) {
    auto ad = Loaded<RewardedAd>();
    std::vector<Reward> rewards;
    ad->Show([&](Reward r) { rewards.push_back(r); });
    RunFor(4.9);
    EXPECT_TRUE(rewards.empty());
    EXPECT_FALSE(Simulation::PressClose());
    RunFor(0.15);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].amount, 10);
    EXPECT_EQ(rewards[0].type, "coins");
    EXPECT_TRUE(Simulation::PressClose());
    RunFor(1);
    EXPECT_EQ(rewards.size(), 1u);
}

TEST_F(FullScreenTest, PlayerWhoDoesNotWatchMayCloseEarlyAndGetsNoReward) {
    Simulation::Settings().rewardWatched = false;
    auto ad = Loaded<RewardedAd>();
    int rewards = 0;
    ad->Show([&](Reward) { ++rewards; });
    RunFor(1.05);
    EXPECT_TRUE(Simulation::PressClose());
    RunFor(6);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(events.back(), "closed");
}

TEST_F(FullScreenTest, AutoCloseClosesOnceTheAdMayBeClosedAfterTheReward) {
    Simulation::Settings().autoClose = true;
    auto ad = Loaded<RewardedAd>();
    bool rewardedBeforeClose = false;
    ad->Show([&](Reward) { rewardedBeforeClose = events.back() != "closed"; });
    RunFor(4.9);
    EXPECT_TRUE(Simulation::Overlay());
    RunFor(0.3);
    EXPECT_FALSE(Simulation::Overlay());
    EXPECT_TRUE(rewardedBeforeClose);
    EXPECT_EQ(events.back(), "closed");
}

TEST_F(FullScreenTest, ClickOnTheAdvertIsReported) {
    auto ad = Loaded<InterstitialAd>();
    ad->Show();
    engine.FindObject("AdOverlay/AdBody")->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(Simulation::ClickAd());
    Frames(1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "clicked"), 2);
}

// With a gamepad the focus reaches only the close button: the advert's body, which a pointer may
// press, is not a place for A to land by chance.
TEST_F(FullScreenTest, AGamepadReachesOnlyTheCloseButton) {
    auto ad = Loaded<InterstitialAd>();
    ad->Show();
    RunFor(3.1);
    ASSERT_TRUE(CloseButton()->interactable);
    const auto reachable = engine::FocusNavigator::Get().Reachable();
    EXPECT_EQ(reachable, std::vector<engine::Object*>{&CloseButton()->GetObject()});
}

}  // namespace
}  // namespace sdk::adnet::testing
