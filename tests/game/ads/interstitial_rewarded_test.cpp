/*
 * Checks interstitial and rewarded ads from load through show, reward and close to the reload,
 * against a simulated ad network. The tests mark the log, advance frames or game time, then
 * compare the new lines, the manager's showing flags and the simulated overlay. An interstitial
 * show waits for the next frame, while a rewarded show starts at once and only its reward waits a
 * frame. After a close, the reload and the clearing of the flag follow on game-time delays; after
 * a failed open, the reload comes later and the flag stays set. App open ads join in where they
 * share the queued show or are refused because of a flag.
 */
#include "sdk/adnet/interstitial_ad.h"
#include "sdk/adnet/rewarded_ad.h"
#include "tests/game/ads/ads_fixture.h"

namespace game::testing {
namespace {

using sdk::adnet::AdFormat;
using sdk::adnet::LoadOutcome;
using sdk::adnet::Simulation;

class FullScreenFormatsTest : public AdsTest {
  protected:
    // Presses the close button of the advert on screen once it may be pressed, then runs until
    // the given close line is written; returns the game time at that line.
    double CloseAndWaitFor(const std::string& closeLine) {
        // Marked before the press, so the same line from an earlier advert cannot satisfy the
        // wait.
        const std::size_t mark = Mark();
        // PressClose returns false until the button may be pressed. The loop has no limit of its
        // own, so call this only after a show that succeeds.
        while (!Simulation::PressClose())
            Frames(1);
        // Waits up to 10 s. A missing line is recorded as a failure, but the current time is still
        // returned.
        EXPECT_TRUE(RunUntilLine(closeLine, 10, mark));
        return engine::Time::GameTime();
    }
};

TEST_F(FullScreenFormatsTest, InterstitialIsShownAtTheNextFrameAndItsFlagSetThen) {
    BootLoaded();
    std::size_t mark = Mark();
    manager->ShowInterstitialAd();
    // Before a frame runs, the request has left no trace: no line, no flag and no overlay.
    EXPECT_TRUE(Since(mark).empty());
    EXPECT_FALSE(manager->isInterstitialIsShowing);
    EXPECT_FALSE(Simulation::Overlay());
    Frames(1);
    EXPECT_EQ(Since(mark),
              (std::vector<std::string>{"calling interstitial ad.", "On Application Pause True"}));
    EXPECT_TRUE(manager->isInterstitialIsShowing);
    ASSERT_TRUE(Simulation::Overlay());
    EXPECT_EQ(Simulation::Overlay()->format, AdFormat::Interstitial);
}

TEST_F(FullScreenFormatsTest, InterstitialCloseReloadsAfterOneSecondAndClearsItsFlagAfterTwo) {
    BootLoaded();
    manager->ShowInterstitialAd();
    Frames(1);
    // Keeps the shown ad reachable after the manager replaces it, so that IsDestroyed can be asked
    // below.
    const auto shown = manager->_interstitialAd;
    const double closedAt = CloseAndWaitFor("Interstitial ad full screen content closed.");
    const std::size_t mark = Mark();
    // The two waits bracket the 1 s delay: nothing is written at 0.95 s, and the destroy and load
    // lines are there by about 1.05 s.
    RunFor(0.95);
    EXPECT_TRUE(Since(mark).empty());
    RunFor(0.1);
    EXPECT_EQ(Since(mark), (std::vector<std::string>{"Destroying interstitial ad.",
                                                     "Loading interstitial ad."}));
    EXPECT_TRUE(shown->IsDestroyed());
    EXPECT_TRUE(manager->isInterstitialIsShowing);
    // Counts from the close itself, so the earlier waits do not shift the limit. The flag is still
    // set at 1.95 s and cleared about 0.1 s later, which places the clearing at 2 s.
    while (engine::Time::GameTime() < closedAt + 1.95)
        Frames(1);
    EXPECT_TRUE(manager->isInterstitialIsShowing);
    RunFor(0.1);
    EXPECT_FALSE(manager->isInterstitialIsShowing);
    // The load started about 1 s after the close, so it has had roughly another second to answer.
    EXPECT_TRUE(manager->_interstitialAd && manager->_interstitialAd->CanShowAd());  // reloaded
}

TEST_F(FullScreenFormatsTest, FlagClearsAndReloadsWaitWhileTheGameIsPaused) {
    BootLoaded();
    manager->ShowRewardAd();
    CloseAndWaitFor("Rewarded ad full screen content closed.");
    // With game time stopped, 3 s would be ample for the 1 s delays if they ran on real time. Both
    // must still be pending here and finish within 1.1 s of game time once the scale is back to 1.
    engine::Time::SetTimeScale(0);
    RunFor(3);
    EXPECT_TRUE(manager->isRewardAdIsShowing);
    EXPECT_FALSE(HasLine("Destroying rewarded ad."));
    engine::Time::SetTimeScale(1);
    RunFor(1.1);
    EXPECT_FALSE(manager->isRewardAdIsShowing);
    EXPECT_TRUE(HasLine("Destroying rewarded ad."));
}

TEST_F(FullScreenFormatsTest, RewardedVideoIsShownAtOnceAndItsRewardRoutedAtTheNextFrame) {
    BootLoaded();
    GameManager& level = CountingLevel();
    std::size_t mark = Mark();
    // Goes through the facade because it records the reward type that the router later uses to
    // choose the level.
    facade->ShowRewardAd(RewardType::InLevel);
    EXPECT_EQ(Since(mark),
              (std::vector<std::string>{"Showing rewarded ad.", "On Application Pause True"}));
    EXPECT_TRUE(manager->isRewardAdIsShowing);
    ASSERT_TRUE(Simulation::Overlay());
    EXPECT_EQ(Simulation::Overlay()->format, AdFormat::Rewarded);

    // Stepping single frames stops the loop at the very frame that earns the reward, before the
    // queued handler has had its turn.
    while (!Simulation::Overlay()->rewardEarned)
        Frames(1);
    // The network has just reported the reward; it reaches the router at the next frame.
    EXPECT_FALSE(HasLine("***rewarded successfully...", mark));
    EXPECT_EQ(level.videoRewardsReceived, 0);
    // A fresh mark leaves exactly the two lines of the next frame to compare.
    mark = Mark();
    Frames(1);
    EXPECT_EQ(Since(mark), (std::vector<std::string>{"Rewarded ad granted a reward: 10 coins",
                                                     "***rewarded successfully..."}));
    EXPECT_EQ(level.videoRewardsReceived, 1);
}

TEST_F(FullScreenFormatsTest, RewardedCloseReloadsAndClearsItsFlagAfterOneSecond) {
    BootLoaded();
    manager->ShowRewardAd();
    const double closedAt = CloseAndWaitFor("Rewarded ad full screen content closed.");
    const std::size_t mark = Mark();
    // The close time plus 0.95 s falls just before the 1 s delay ends, and the next 0.1 s crosses
    // it. Unlike the interstitial, the flag clears together with the reload rather than a second
    // later.
    while (engine::Time::GameTime() < closedAt + 0.95)
        Frames(1);
    EXPECT_TRUE(manager->isRewardAdIsShowing);
    EXPECT_TRUE(Since(mark).empty());
    RunFor(0.1);
    EXPECT_FALSE(manager->isRewardAdIsShowing);
    EXPECT_EQ(Since(mark),
              (std::vector<std::string>{"Destroying rewarded ad.", "Loading rewarded ad."}));
}

TEST_F(FullScreenFormatsTest, RewardLinesWithoutARouterAndNoRewardWhenClosedEarly) {
    // Makes the simulated viewer close the advert before the reward is earned.
    BootLoaded([](auto& s) { s.rewardWatched = false; });
    GameManager& level = CountingLevel();
    facade->ShowRewardAd(RewardType::InLevel);
    CloseAndWaitFor("Rewarded ad full screen content closed.");
    // Covers the 1 s delay before the reload and the time the new load needs to answer, which
    // isRewardLoaded relies on below.
    RunFor(2);
    EXPECT_FALSE(HasLine("***rewarded successfully..."));
    EXPECT_EQ(level.videoRewardsReceived, 0);
    EXPECT_TRUE(manager->isRewardLoaded());  // reloaded

    // Without a router the reward is only written down.
    Simulation::Settings().rewardWatched = true;
    // The frame completes the destruction; the ASSERT confirms that the router is gone before the
    // second show.
    engine.Destroy(*router);
    Frames(1);
    ASSERT_FALSE(CallBacksController::instance.Alive());
    facade->ShowRewardAd(RewardType::InLevel);
    CloseAndWaitFor("Rewarded ad full screen content closed.");
    // Searches the whole log without a mark. The check above found no such line after the first
    // show, so this one must come from the second.
    EXPECT_TRUE(HasLine("***rewarded successfully..."));
    EXPECT_EQ(level.videoRewardsReceived, 0);
}

TEST_F(FullScreenFormatsTest, NotReadyPaths) {
    // With a fill rate of 0, the loads made after boot are answered with the "No fill" error.
    Boot([](auto& s) { s.fillRate = 0; });
    RunFor(1);
    EXPECT_TRUE(IsErrorLine(
        "Interstitial ad failed to load an ad with error : Code: 3, Domain: sdk.adnet, Message: "
        "No fill."));
    EXPECT_TRUE(IsErrorLine(
        "Rewarded ad failed to load an ad with error : Code: 3, Domain: sdk.adnet, Message: No "
        "fill."));
    // A failed load is not retried.
    std::size_t mark = Mark();
    RunFor(10);
    EXPECT_TRUE(Since(mark).empty());

    // The mark from above still serves, because the 10 s of waiting wrote nothing.
    manager->ShowInterstitialAd();
    EXPECT_TRUE(Since(mark).empty());
    Frames(1);
    EXPECT_EQ(Since(mark), (std::vector<std::string>{"Interstitial ad is not ready yet.",
                                                     "Loading interstitial ad."}));
    EXPECT_TRUE(IsErrorLine("Interstitial ad is not ready yet."));
    EXPECT_FALSE(manager->isInterstitialIsShowing);

    mark = Mark();
    manager->ShowRewardAd();
    // The rewarded ad reports at once that it is not ready, and only its load waits for the next
    // frame. The interstitial does both in that frame. The second comparison keeps the same mark
    // and so sees both lines.
    EXPECT_EQ(Since(mark), std::vector<std::string>{"Rewarded ad is not ready yet."});
    EXPECT_TRUE(IsErrorLine("Rewarded ad is not ready yet."));
    Frames(1);
    EXPECT_EQ(Since(mark),
              (std::vector<std::string>{"Rewarded ad is not ready yet.", "Loading rewarded ad."}));
    EXPECT_FALSE(manager->isRewardAdIsShowing);
    EXPECT_FALSE(manager->isRewardLoaded());
}

TEST_F(FullScreenFormatsTest, LoadAnsweredWithNeitherAdNorError) {
    Boot([](auto& s) { s.initLatency = 100; });
    // The outcome is set per format and must be in place before the loads below are requested.
    Simulation::ScriptLoad(AdFormat::Interstitial, LoadOutcome::Neither);
    Simulation::ScriptLoad(AdFormat::Rewarded, LoadOutcome::Neither);
    manager->LoadInterstitialAd();
    manager->LoadRewardAd();
    RunFor(0.6);
    EXPECT_TRUE(IsErrorLine(
        "Unexpected error: Interstitial load event fired with null ad and null error."));
    EXPECT_TRUE(
        IsErrorLine("Unexpected error: Rewarded load event fired with null ad and null error."));
    // An answer without an ad must leave the manager holding nothing, not an empty ad object.
    EXPECT_FALSE(manager->_interstitialAd);
    EXPECT_FALSE(manager->_rewardedAd);
}

// A show that fails to open: the error line, a reload 5 s later, and the showing flag left set,
// so that app-open ads stay refused.
class FailedOpenTest : public FullScreenFormatsTest {
  protected:
    // Shared by both formats: show starts the advert, and the member pointer names the flag that
    // belongs to it, so the same steps can check either one.
    void Check(const std::function<void(AdmobManager&)>& show, const std::string& failLine,
               const std::string& reloadLine, bool AdmobManager::*flag) {
        BootLoaded([](auto& s) { s.failShow = true; });
        show(*manager);
        ASSERT_TRUE(RunUntilLine(failLine));
        EXPECT_TRUE(IsErrorLine(failLine));
        // The flag is set although no advert reached the screen, as the overlay check shows.
        EXPECT_TRUE(manager->*flag);
        EXPECT_FALSE(Simulation::Overlay());
        const std::size_t mark = Mark();
        // Brackets the 5 s delay: no reload line after 4.95 s, and one after about 5.05 s.
        RunFor(4.95);
        EXPECT_FALSE(HasLine(reloadLine, mark));
        RunFor(0.1);
        EXPECT_TRUE(HasLine(reloadLine, mark));
        // Far longer than the 1 s and 2 s after which a close clears the flags, so a late clearing
        // would show here.
        RunFor(10);
        EXPECT_TRUE(manager->*flag);  // only the delayed clear after a close resets it
        const std::size_t appOpen = Mark();
        manager->ShowAppOpenAd();
        Frames(1);
        EXPECT_EQ(Since(appOpen).size(), 2u);  // the two flag lines, nothing shown
        EXPECT_FALSE(Simulation::Overlay());
    }
};

TEST_F(FailedOpenTest, Interstitial) {
    Check([](AdmobManager& m) { m.ShowInterstitialAd(); },
          "Interstitial ad failed to open full screen content with error : Code: 14, Domain: "
          "sdk.adnet, Message: The ad could not be shown (simulated failure).",
          "Loading interstitial ad.", &AdmobManager::isInterstitialIsShowing);
}

TEST_F(FailedOpenTest, RewardedVideo) {
    Check([](AdmobManager& m) { m.ShowRewardAd(); },
          "Rewarded ad failed to open full screen content with error : Code: 14, Domain: "
          "sdk.adnet, Message: The ad could not be shown (simulated failure).",
          "Loading rewarded ad.", &AdmobManager::isRewardAdIsShowing);
}

TEST_F(FullScreenFormatsTest, RewardedRequestWhileLoadingStartsAnotherLoadAndTheLastAnswerIsHeld) {
    Boot([](auto& s) { s.initLatency = 100; });
    manager->LoadRewardAd();
    // Shorter than the load needs, so the first request is still open when ShowRewardAd finds no
    // ad and asks for another.
    RunFor(0.2);
    const std::size_t mark = Mark();
    manager->ShowRewardAd();
    Frames(1);
    EXPECT_EQ(Since(mark),
              (std::vector<std::string>{"Rewarded ad is not ready yet.", "Loading rewarded ad."}));
    std::vector<std::shared_ptr<sdk::adnet::RewardedAd>> held;
    // Steps single frames so that neither answer is missed. An entry is added only when the
    // manager's pointer changes, so holding the same ad for many frames counts once.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        if (manager->_rewardedAd && (held.empty() || held.back() != manager->_rewardedAd)) {
            held.push_back(manager->_rewardedAd);
        }
    }
    // Stops the test here if both answers were not seen, since front and back must be two
    // different ads below.
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(manager->_rewardedAd, held.back());
    // The second answer replaces the first ad and destroys it; the pointer in held keeps the
    // object available for this check.
    EXPECT_TRUE(held.front()->IsDestroyed());
}

// The formats whose show is decided at once and carried out at the next frame: an ad released
// in between is not shown, and says so.
struct QueuedShow {
    const char* format;
    // Member pointers let one test body drive either format without branching on its name.
    void (AdmobManager::*show)();
    void (AdmobManager::*destroy)();
    const char* notReady;
};
const QueuedShow kQueuedShows[] = {
    {"Interstitial", &AdmobManager::ShowInterstitialAd, &AdmobManager::DestroyInterstitialAd,
     "Interstitial ad is not ready yet."},
    {"AppOpen", &AdmobManager::ShowAppOpenAd, &AdmobManager::DestroyAppOpenAd,
     "App open ad is not ready yet."},
};

// GoogleTest finds this through the type's namespace and prints the format name in failure
// messages instead of raw bytes.
void PrintTo(const QueuedShow& c, std::ostream* os) {
    *os << c.format;
}

class EachQueuedShow : public FullScreenFormatsTest,
                       public ::testing::WithParamInterface<QueuedShow> {};

TEST_P(EachQueuedShow, AdReplacedBetweenDecisionAndShowIsNotShown) {
    const QueuedShow& c = GetParam();
    BootLoaded();
    AdmobManager& ads = *manager;
    (ads.*c.show)();     // showable now
    (ads.*c.destroy)();  // gone before the queued show runs
    // Marked after the destroy, so the single line compared below comes from the queued show
    // alone.
    const std::size_t mark = Mark();
    Frames(1);
    EXPECT_EQ(Since(mark), std::vector<std::string>{c.notReady});
    EXPECT_FALSE(manager->isInterstitialIsShowing);
    EXPECT_FALSE(Simulation::Overlay());
}

// The format becomes part of the test name, where GoogleTest allows no spaces; hence "AppOpen" as
// one word.
INSTANTIATE_TEST_SUITE_P(Formats, EachQueuedShow, ::testing::ValuesIn(kQueuedShows),
                         [](const auto& info) { return std::string(info.param.format); });

TEST_F(FullScreenFormatsTest, ResponseInfoLinesAndIsRewardLoaded) {
    Boot([](auto& s) { s.initLatency = 100; });
    EXPECT_FALSE(manager->isRewardLoaded());
    std::size_t mark = Mark();
    // With no ad held, both calls must write nothing instead of reading a missing response.
    manager->LogInterstitialResponseInfo();
    manager->LogRewardResponseInfo();
    EXPECT_TRUE(Since(mark).empty());
    manager->LoadInterstitialAd();
    manager->LoadRewardAd();
    RunFor(0.6);
    EXPECT_TRUE(manager->isRewardLoaded());
    mark = Mark();
    manager->LogInterstitialResponseInfo();
    manager->LogRewardResponseInfo();
    // Compared with the held ads' own response text, so the test does not depend on its wording.
    EXPECT_EQ(Since(mark),
              (std::vector<std::string>{manager->_interstitialAd->GetResponseInfo()->ToString(),
                                        manager->_rewardedAd->GetResponseInfo()->ToString()}));
}

TEST_F(FullScreenFormatsTest, LoadedLineEndsAfterTheColonWithoutResponseInfo) {
    Boot([](auto& s) {
        s.initLatency = 100;
        s.responseInfo = false;
    });
    manager->LoadInterstitialAd();
    RunFor(0.6);
    // The expected text keeps the space after the colon, since only the response itself is left
    // out.
    EXPECT_TRUE(HasLine("Interstitial ad loaded with response : "));
}

}  // namespace
}  // namespace game::testing
