#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

// What a rewarded video is for, as the facade records it for the reward router: a front-end
// reward (asked for by the menu or the popup) or an in-level reward (asked for by the level
// controller). Kept as its 32-bit code; a code outside these reaches no controller.
enum class RewardType : std::int32_t { None = 0, FrontEnd = 1, InLevel = 2 };

// The ad facade: the one component through which the game asks for advertising. It lives in
// the boot scene, survives every scene load, loads the menu three seconds after it starts,
// holds the ad-unit configuration and the reward type of the last rewarded-video request, and
// forwards every ad operation to the ad manager while that one is alive.
class AdController : public engine::Component {
  public:
    static engine::Ref<AdController> instance;

    // Ad-unit ids: production and test member per format; the test member is used while
    // useTestAds is set. The defaults are the ad network's public test units.
    std::string appOpenId = "ca-app-pub-3940256099942544/3419835294";
    std::string appOpenTestId = "ca-app-pub-3940256099942544/3419835294";
    std::string adMobInterstitialId = "ca-app-pub-3940256099942544/1033173712";
    std::string adMobInterstitialTestId = "ca-app-pub-3940256099942544/1033173712";
    std::string adMobRewardedInterstitialId = "ca-app-pub-3940256099942544/5354046379";
    std::string adMobRewardedInterstitialTestId = "ca-app-pub-3940256099942544/5354046379";
    std::string adMobBannerId = "ca-app-pub-3940256099942544/6300978111";
    std::string adMobBannerTestId = "ca-app-pub-3940256099942544/6300978111";
    std::string adMobMediumBannerId = "ca-app-pub-3940256099942544/6300978111";
    std::string adMobMediumBannerTestId = "ca-app-pub-3940256099942544/6300978111";
    std::string adMobAdaptiveBannerId = "ca-app-pub-3940256099942544/6300978111";
    std::string adMobAdaptiveBannerTestId = "ca-app-pub-3940256099942544/6300978111";
    std::string adMobTopRightBannerId = "ca-app-pub-3940256099942544/6300978111";
    std::string adMobTopRightBannerTestId = "ca-app-pub-3940256099942544/6300978111";
    std::string adMobCollapsibleBannerId = "ca-app-pub-3940256099942544/6300978111";
    std::string adMobCollapsibleBannerTestId = "ca-app-pub-3940256099942544/6300978111";
    std::string adMobRewardId = "ca-app-pub-3940256099942544/5224354917";
    std::string adMobRewardTestId = "ca-app-pub-3940256099942544/5224354917";
    bool useTestAds = true;

    // Reward type of the most recent rewarded-video request; never reset.
    RewardType rewardType = RewardType::None;

    void Start() override;
    void OnApplicationPause(bool pause) override;

    // The id of each format as the ad manager must use it now.
    const std::string& AppOpenUnit() const { return useTestAds ? appOpenTestId : appOpenId; }
    const std::string& InterstitialUnit() const {
        return useTestAds ? adMobInterstitialTestId : adMobInterstitialId;
    }
    const std::string& RewardedInterstitialUnit() const {
        return useTestAds ? adMobRewardedInterstitialTestId : adMobRewardedInterstitialId;
    }
    const std::string& BannerUnit() const { return useTestAds ? adMobBannerTestId : adMobBannerId; }
    const std::string& MediumBannerUnit() const {
        return useTestAds ? adMobMediumBannerTestId : adMobMediumBannerId;
    }
    const std::string& AdaptiveBannerUnit() const {
        return useTestAds ? adMobAdaptiveBannerTestId : adMobAdaptiveBannerId;
    }
    const std::string& TopRightBannerUnit() const {
        return useTestAds ? adMobTopRightBannerTestId : adMobTopRightBannerId;
    }
    const std::string& CollapsibleBannerUnit() const {
        return useTestAds ? adMobCollapsibleBannerTestId : adMobCollapsibleBannerId;
    }
    const std::string& RewardUnit() const { return useTestAds ? adMobRewardTestId : adMobRewardId; }

    // Forwards to the ad manager (nothing happens while it is not alive).
    void LoadInterstitialAd();
    void ShowInterstitialAd();
    void LoadRewardlAd();
    void ShowRewardAd(RewardType count);
    // Whether an ad manager is alive, and whether it holds a rewarded video that may be shown
    // now (false while none is alive).
    bool HasAdManager() const;
    bool RewardAdReady() const;
    void LoadBannerAd();
    void ShowBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();
    void LoadMediumBannerAd();
    void ShowMediumBannerAd();
    void HideMediumBannerAd();
    void DestroyMediumBannerAd();
    void ShowTopRightBannerAd();
    void HideTopRightBannerAd();
    void LoadAdaptiveBannerAd();
    void HideAdaptiveBannerAd();
    void DestroyAdaptiveBannerAd();
    void LoadCollapsibleBannerAd();
    void ShowAppOpenAd();
    void ShowAppOpen();
    void RequestAppOpen();
    void LoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();

    // Not a forward: loads the scene with build index 1.
    void LoadSceneWithDelay();

    ENGINE_CALLABLE(AdController, LoadSceneWithDelay, LoadInterstitialAd, ShowInterstitialAd,
                    LoadRewardlAd, ShowAppOpenAd, RequestAppOpen)
};

}  // namespace game
