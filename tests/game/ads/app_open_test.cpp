/*
 * Checks when the app-open ad is shown, refused and reloaded, then how the rewarded interstitial
 * loads, shows and reports its reward. A resume or a direct call first logs the two showing flags;
 * if both are clear and a fresh ad is held, the ad opens on the next frame, and its events arrive
 * on later ones. Cases therefore take a mark, act, run frames and compare the log lines written
 * since, often as an exact list. Ad age is measured on the fixture's own clock, which running
 * frames does not move, while loads and delays follow frame time.
 */
#include "sdk/adnet/app_open_ad.h"
#include "sdk/adnet/rewarded_interstitial_ad.h"
#include "tests/game/ads/ads_fixture.h"

namespace game::testing {
namespace {

using namespace std::chrono_literals;
using sdk::adnet::AdFormat;
using sdk::adnet::Simulation;

// What a show attempt logs while both flags are clear; cases copy it and append the outcome they
// expect.
const std::vector<std::string> kFlagsClear{"isInterstitialIsShowing False",
                                           "isRewardAdIsShowing False"};

class AppOpenTest : public AdsTest {
  protected:
    // Goes to the background and comes back, as the engine reports it.
    void BackgroundAndBack() {
        engine.SetApplicationPaused(true);
        engine.SetApplicationPaused(false);
    }
    // PressClose returns false until the ad can be closed, so frames run until it succeeds. An ad
    // must be up or about to open. The last frame lets the effects of the close begin.
    void CloseAdvert() {
        while (!Simulation::PressClose())
            Frames(1);
        Frames(1);
    }
};

TEST_F(AppOpenTest, ReturningToTheForegroundShowsTheAppOpenAdAtTheNextFrame) {
    BootLoaded();
    std::size_t mark = Mark();
    engine.SetApplicationPaused(true);
    EXPECT_EQ(Since(mark), std::vector<std::string>{"On Application Pause True"});
    mark = Mark();
    engine.SetApplicationPaused(false);
    // The flag lines come before the pause line: the show is attempted inside the resume handler,
    // before it logs the resume itself.
    EXPECT_EQ(Since(mark), (std::vector<std::string>{"isInterstitialIsShowing False",
                                                     "isRewardAdIsShowing False",
                                                     "On Application Pause False"}));
    // The attempt has passed the flags, but the ad itself opens only on the next frame.
    EXPECT_FALSE(Simulation::Overlay());
    mark = Mark();
    Frames(1);
    // The ad sends the application to the background as it opens.
    EXPECT_EQ(Since(mark),
              (std::vector<std::string>{"Showing app open ad.", "On Application Pause True"}));
    ASSERT_TRUE(Simulation::Overlay());
    EXPECT_EQ(Simulation::Overlay()->format, AdFormat::AppOpen);
    mark = Mark();
    Frames(1);  // its events are written as they arrive
    EXPECT_EQ(Since(mark), (std::vector<std::string>{"App open ad full screen content opened.",
                                                     "App open ad recorded an impression.",
                                                     "App open ad paid 1500 USD."}));
}

TEST_F(AppOpenTest, RefusedWhileAFlagIsSetWithOnlyTheFlagLines) {
    BootLoaded();
    // One flag is set at a time, so each is shown to be enough to refuse. An ad is held
    // throughout, yet neither a showing nor a not-ready line may follow.
    manager->isRewardAdIsShowing = true;
    std::size_t mark = Mark();
    manager->ShowAppOpenAd();
    Frames(1);
    EXPECT_EQ(Since(mark), (std::vector<std::string>{"isInterstitialIsShowing False",
                                                     "isRewardAdIsShowing True"}));
    manager->isRewardAdIsShowing = false;
    manager->isInterstitialIsShowing = true;
    mark = Mark();
    manager->ShowAppOpenAd();
    Frames(1);
    EXPECT_EQ(Since(mark), (std::vector<std::string>{"isInterstitialIsShowing True",
                                                     "isRewardAdIsShowing False"}));
    EXPECT_FALSE(Simulation::Overlay());
}

TEST_F(AppOpenTest, ResumeJustAfterARewardedVideoClosedShowsNothing) {
    BootLoaded();
    manager->ShowRewardAd();
    while (!Simulation::PressClose())
        Frames(1);
    ASSERT_TRUE(RunUntilLine("Rewarded ad full screen content closed."));
    // The rewarded flag outlives the close by a second. At 0.5 s a resume still finds it set;
    // another 0.6 s brings the time to about 1.1 s, and the next resume shows the ad.
    RunFor(0.5);
    std::size_t mark = Mark();
    engine.SetApplicationPaused(false);
    Frames(1);
    EXPECT_EQ(Since(mark),
              (std::vector<std::string>{"isInterstitialIsShowing False", "isRewardAdIsShowing True",
                                        "On Application Pause False"}));
    RunFor(0.6);  // the 1-second clear has run
    mark = Mark();
    engine.SetApplicationPaused(false);
    Frames(1);
    EXPECT_TRUE(HasLine("Showing app open ad.", mark));
}

TEST_F(AppOpenTest, ResumeJustAfterAnInterstitialClosedShowsNothingForTwoSeconds) {
    BootLoaded();
    manager->ShowInterstitialAd();
    Frames(1);
    while (!Simulation::PressClose())
        Frames(1);
    ASSERT_TRUE(RunUntilLine("Interstitial ad full screen content closed."));
    // The interstitial's flag is held for two seconds: the try at 1.9 s is refused, the one at
    // about 2.1 s goes through.
    RunFor(1.9);
    std::size_t mark = Mark();
    manager->ShowAppOpenAd();
    Frames(1);
    // Just the two flag lines; a third would mean the attempt got past the flags.
    EXPECT_EQ(Since(mark).size(), 2u);
    RunFor(0.2);
    mark = Mark();
    manager->ShowAppOpenAd();
    Frames(1);
    EXPECT_TRUE(HasLine("Showing app open ad.", mark));
}

TEST_F(AppOpenTest, ShownBeforeItsFourHourExpiryAndRefusedAtOrAfterIt) {
    BootLoaded();
    struct Case {
        Clock::duration age;
        bool shown;
    };
    // An age of exactly 4h is refused, so the expiry instant itself already counts as expired.
    const Case cases[] = {{4h, false}, {4h + 1min, false}, {1s, true}, {3h + 59min, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::chrono::duration_cast<std::chrono::seconds>(c.age).count());
        const Clock::time_point loadedAt = now;
        // Each row loads its own ad. The clock stands still during the load, so the expiry is
        // exactly loadedAt + 4h.
        facade->RequestAppOpen();
        RunFor(0.6);
        ASSERT_TRUE(manager->_appOpenAd && manager->_appOpenAd->CanShowAd());
        EXPECT_EQ(manager->_expireTime, loadedAt + 4h);
        now = loadedAt + c.age;
        // A refused ad is tried twice: the second try must log the same lines, which also shows
        // that a refusal starts no reload. A shown ad is tried once, as it is then on screen.
        for (int resume = 0; resume < (c.shown ? 1 : 2); ++resume) {
            const std::size_t mark = Mark();
            manager->ShowAppOpenAd();
            Frames(1);
            auto expected = kFlagsClear;
            expected.push_back(c.shown ? "Showing app open ad." : "App open ad is not ready yet.");
            if (c.shown) expected.push_back("On Application Pause True");
            EXPECT_EQ(Since(mark), expected);
        }
        if (c.shown) CloseAdvert();
        RunFor(1);
        // Closing a shown ad reloads it, with an expiry of now + 4h. The extra minute gives the
        // next row's ad a different one, so the check above cannot pass on the reloaded ad's
        // value.
        now += 1min;
    }
    EXPECT_TRUE(IsErrorLine("App open ad is not ready yet."));
}

TEST_F(AppOpenTest, CloseReloadsAtTheNextFrameAndAResumeBeforeTheAnswerFindsNothing) {
    BootLoaded();
    manager->ShowAppOpenAd();
    Frames(1);
    while (!Simulation::PressClose())
        Frames(1);
    std::size_t mark = Mark();
    ASSERT_TRUE(RunUntilLine("App open ad full screen content closed."));
    EXPECT_FALSE(HasLine("Loading app open ad.", mark));  // queued: the next frame
    Frames(1);
    EXPECT_EQ(Since(mark),
              (std::vector<std::string>{"App open ad full screen content closed.",
                                        "app open id ca-app-pub-3940256099942544/3419835294",
                                        "Destroying app open ad.", "Loading app open ad."}));
    mark = Mark();
    // The reload has destroyed the old ad and is not answered yet. This refusal is logged within
    // the call, so no frame is run before comparing.
    manager->ShowAppOpenAd();
    auto expected = kFlagsClear;
    expected.push_back("App open ad is not ready yet.");
    EXPECT_EQ(Since(mark), expected);
    RunFor(0.6);
    mark = Mark();
    manager->ShowAppOpenAd();
    Frames(1);
    EXPECT_TRUE(HasLine("Showing app open ad.", mark));
}

TEST_F(AppOpenTest, FailedOpenReloadsAtTheNextFrame) {
    BootLoaded([](auto& s) { s.failShow = true; });
    manager->ShowAppOpenAd();
    // Boot has already logged a load of this ad, so the search for the reload must start from
    // here.
    std::size_t mark = Mark();
    const std::string fail =
        "App open ad failed to open full screen content with error : Code: 14, Domain: "
        "sdk.adnet, Message: The ad could not be shown (simulated failure).";
    // The failure arrives as an event in a later frame, and the reload waits one frame more, as it
    // does after a close.
    ASSERT_TRUE(RunUntilLine(fail));
    EXPECT_TRUE(IsErrorLine(fail));
    EXPECT_FALSE(HasLine("Loading app open ad.", mark));
    Frames(1);
    EXPECT_TRUE(HasLine("Loading app open ad.", mark));
}

TEST_F(AppOpenTest, NeverShownBeforeTheFirstLoadIsAnswered) {
    // Boot runs a single frame, too short for the first load to be answered.
    Boot();
    const std::size_t mark = Mark();
    BackgroundAndBack();
    Frames(1);
    EXPECT_TRUE(HasLine("App open ad is not ready yet.", mark));
    EXPECT_FALSE(Simulation::Overlay());
}

TEST_F(AppOpenTest, LoadErrorLines) {
    // The long initLatency keeps initialisation from finishing within the case, leaving the two
    // scripted outcomes, used in order, for the loads requested here.
    Boot([](auto& s) { s.initLatency = 100; });
    sdk::adnet::Simulation::ScriptLoad(AdFormat::AppOpen, sdk::adnet::LoadOutcome::NoFill);
    sdk::adnet::Simulation::ScriptLoad(AdFormat::AppOpen, sdk::adnet::LoadOutcome::Neither);
    manager->LoadAppOpenAd();
    RunFor(0.6);
    EXPECT_TRUE(IsErrorLine(
        "App open ad failed to load an ad with error : Code: 3, Domain: sdk.adnet, Message: No "
        "fill."));
    manager->LoadAppOpenAd();
    RunFor(0.6);
    // Log lines are matched whole, so the double blank in this text matters.
    EXPECT_TRUE(IsErrorLine(
        "Unexpected error: App open ad load event fired with  null ad and null error."));
    EXPECT_FALSE(manager->_appOpenAd);
}

// ---- rewarded interstitial ------------------------------------------------------------------

TEST_F(AppOpenTest, RewardedInterstitialRewardIsOnlyWrittenDown) {
    BootLoaded();
    // A level is published and the reward type set to InLevel, so a reward routed to the level
    // would show in its count.
    GameManager& level = CountingLevel();
    facade->rewardType = RewardType::InLevel;
    std::size_t mark = Mark();
    facade->ShowRewardedInterstitialAd();
    EXPECT_EQ(Since(mark), std::vector<std::string>{"Rewarded interstitial ad is not ready yet."});
    EXPECT_TRUE(IsErrorLine("Rewarded interstitial ad is not ready yet."));
    RunFor(1);
    EXPECT_FALSE(manager->_rewardedInterstitialAd);  // no load follows

    facade->LoadRewardedInterstitialAd();
    RunFor(0.6);
    ASSERT_TRUE(manager->_rewardedInterstitialAd);
    facade->ShowRewardedInterstitialAd();
    // Up at once, with no frame run, unlike the app-open ad.
    ASSERT_TRUE(Simulation::Overlay());
    mark = Mark();
    while (!Simulation::PressClose())
        Frames(1);
    Frames(3);
    // Its close brings the application back, with no app-open ad on top.
    EXPECT_EQ(
        Since(mark),
        (std::vector<std::string>{
            "Rewarded interstitial ad full screen content opened.",
            "Rewarded interstitial ad recorded an impression.",
            "Rewarded interstitial ad paid 1500 USD.", "Rewarded interstitial ad rewarded : 10",
            "isInterstitialIsShowing False", "isRewardAdIsShowing False",
            "On Application Pause False", "Rewarded interstitial ad full screen content closed."}));
    EXPECT_EQ(level.videoRewardsReceived, 0);
    // Time for a delayed reward to arrive, if one had been routed.
    RunFor(6);
    EXPECT_EQ(level.videoRewardsReceived, 0);
    EXPECT_FALSE(HasLine("Loading rewarded interstitial ad.", mark));  // loaded only on request

    mark = Mark();
    facade->LoadRewardedInterstitialAd();
    // Both lines are written within the call: the ad shown above is destroyed before its
    // replacement is requested.
    EXPECT_EQ(Since(mark), (std::vector<std::string>{"Destroying rewarded interstitial ad.",
                                                     "Loading rewarded interstitial ad."}));
}

TEST_F(AppOpenTest, RewardedInterstitialLoadErrors) {
    Boot([](auto& s) { s.initLatency = 100; });
    sdk::adnet::Simulation::ScriptLoad(AdFormat::RewardedInterstitial,
                                       sdk::adnet::LoadOutcome::NoFill);
    sdk::adnet::Simulation::ScriptLoad(AdFormat::RewardedInterstitial,
                                       sdk::adnet::LoadOutcome::Neither);
    // Both loads are requested before a frame runs; the scripted outcomes go to them in order, and
    // 0.6 s covers both answers.
    manager->LoadRewardedInterstitialAd();
    manager->LoadRewardedInterstitialAd();
    RunFor(0.6);
    EXPECT_TRUE(IsErrorLine(
        "Rewarded interstitial ad failed to load an ad with error : Code: 3, Domain: sdk.adnet, "
        "Message: No fill."));
    EXPECT_TRUE(IsErrorLine(
        "Unexpected error: Rewarded interstitial load event fired with null ad and null error."));
}

}  // namespace
}  // namespace game::testing
