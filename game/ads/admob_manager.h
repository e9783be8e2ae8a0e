#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

// The ad manager: starts the ad network, gathers consent, and loads and shows every ad format.
// Until the ad network stand-in exists, no ad manager is ever placed, so its instance is never
// alive and the facade's forwards do nothing.
class AdmobManager : public engine::Component {
  public:
    static engine::Ref<AdmobManager> instance;

    void LoadInterstitialAd() {}
    void ShowInterstitialAd() {}
    void LoadRewardAd() {}
    void ShowRewardAd() {}
    void LoadBannerAd() {}
    void ShowBanner() {}
    void HideBannerAd() {}
    void DestroyBannerAd() {}
    void LoadMediumBannerAd() {}
    void ShowMediumBanner() {}
    void HideMediumBannerAd() {}
    void DestroyMediumBannerAd() {}
    void ShowTopRightBanner() {}
    void HideTopRightBannerAd() {}
    void RequestAdaptiveBanner() {}
    void HideAdaptiveBanner() {}
    void DestroyAdaptiveBanner() {}
    void LoadCollapsiveBannerAd() {}
    void ShowAppOpenAd() {}
    void LoadAppOpenAd() {}
    void LoadRewardedInterstitialAd() {}
    void ShowRewardedInterstitialAd() {}
};

}  // namespace game
