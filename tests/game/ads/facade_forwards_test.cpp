// Every forward of the facade reaches the ad manager's operation of the same purpose.
#include "tests/game/ads/ads_fixture.h"

namespace game::testing {
namespace {

using ForwardsTest = AdsTest;

// Runs the steps in order against one manager, so later steps start from the state that earlier
// ones leave. A step passes when its facade call makes the expected line appear in the log.
TEST_F(ForwardsTest, EachFacadeOperationReachesTheAdManager) {
    Boot([](auto& s) { s.initLatency = 1000; });
    struct Step {
        const char* operation;
        std::function<void(AdController&)> call;
        // Whatever follows the given start, such as the value after "isRewardAdIsShowing ", is not
        // compared.
        std::string expectedLine;  // a line that starts so, written within settle seconds
        // Zero suits operations whose line comes at once or in the next frame. The adaptive banner
        // needs 0.6 s, because its line is written when the load answers.
        double settle = 0;
    };
    // ShowRewardedInterstitialAd stands before LoadRewardedInterstitialAd, which is why it expects
    // the not-ready line; keep that order.
    const std::vector<Step> steps{
        {"LoadInterstitialAd", [](AdController& f) { f.LoadInterstitialAd(); },
         "Loading interstitial ad."},
        {"ShowInterstitialAd", [](AdController& f) { f.ShowInterstitialAd(); },
         "calling interstitial ad."},
        {"LoadRewardlAd", [](AdController& f) { f.LoadRewardlAd(); }, "Loading rewarded ad."},
        {"ShowRewardAd", [](AdController& f) { f.ShowRewardAd(RewardType::FrontEnd); },
         "Showing rewarded ad."},
        {"LoadBannerAd", [](AdController& f) { f.LoadBannerAd(); }, "Loading banner ad."},
        {"ShowBannerAd", [](AdController& f) { f.ShowBannerAd(); }, "Showing banner view."},
        {"HideBannerAd", [](AdController& f) { f.HideBannerAd(); }, "Hiding banner view."},
        {"DestroyBannerAd", [](AdController& f) { f.DestroyBannerAd(); },
         "Destroying banner view."},
        {"LoadMediumBannerAd", [](AdController& f) { f.LoadMediumBannerAd(); },
         "Loading medium banner ad."},
        {"ShowMediumBannerAd", [](AdController& f) { f.ShowMediumBannerAd(); },
         "Showing medium banner view."},
        {"HideMediumBannerAd", [](AdController& f) { f.HideMediumBannerAd(); },
         "Hiding medium banner view."},
        {"DestroyMediumBannerAd", [](AdController& f) { f.DestroyMediumBannerAd(); },
         "Destroying banner view."},
        {"ShowTopRightBannerAd", [](AdController& f) { f.ShowTopRightBannerAd(); },
         "Loading top right banner ad."},
        {"HideTopRightBannerAd", [](AdController& f) { f.HideTopRightBannerAd(); },
         "Hiding top right banner view."},
        {"LoadAdaptiveBannerAd", [](AdController& f) { f.LoadAdaptiveBannerAd(); },
         "adaptive Banner view loaded an ad with response : ", 0.6},
        {"HideAdaptiveBannerAd", [](AdController& f) { f.HideAdaptiveBannerAd(); },
         "Hiding adaptive banner view."},
        {"DestroyAdaptiveBannerAd", [](AdController& f) { f.DestroyAdaptiveBannerAd(); },
         " Destroying adaptive banner view."},
        {"ShowAppOpenAd", [](AdController& f) { f.ShowAppOpenAd(); }, "isInterstitialIsShowing "},
        {"ShowAppOpen", [](AdController& f) { f.ShowAppOpen(); }, "isRewardAdIsShowing "},
        {"RequestAppOpen", [](AdController& f) { f.RequestAppOpen(); }, "Loading app open ad."},
        {"ShowRewardedInterstitialAd", [](AdController& f) { f.ShowRewardedInterstitialAd(); },
         "Rewarded interstitial ad is not ready yet."},
        {"LoadRewardedInterstitialAd", [](AdController& f) { f.LoadRewardedInterstitialAd(); },
         "Loading rewarded interstitial ad."},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.operation);
        // Has to come before the mark, or the loaded line of an earlier step could be counted with
        // this one.
        RunFor(0.6);  // earlier loads answer
        const std::size_t mark = Mark();
        s.call(*facade);
        // Lets an operation queued for the next frame write its line before the log is read.
        Frames(1);
        RunFor(s.settle);
        const auto lines = Since(mark);
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            // With position 0, rfind can match only at the start of the line, so a result of 0
            // means the line begins with the expected text.
            return l.rfind(s.expectedLine, 0) == 0;
        });
        EXPECT_TRUE(found) << "first line: " << (lines.empty() ? "none" : lines[0]);
    }
    // Left by the ShowRewardAd step: the facade keeps the type passed to it, and no later step
    // passes another.
    EXPECT_EQ(facade->rewardType, RewardType::FrontEnd);

    // The collapsible banner writes nothing; the network sees its load.
    const std::size_t mark = Mark();
    facade->LoadCollapsibleBannerAd();
    EXPECT_TRUE(Since(mark).empty());
    const auto& calls = sdk::adnet::Simulation::Calls();
    // No frame runs between the request and this check, so the load must reach the network at once
    // and be its newest recorded call.
    EXPECT_NE(calls.back().find(".LoadAd collapsible=bottom"), std::string::npos);
}

}  // namespace
}  // namespace game::testing
