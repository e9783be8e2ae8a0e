#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "sdk/adnet/ad_types.h"

namespace sdk::adnet {
class InterstitialAd;
class RewardedAd;
class AppOpenAd;
class RewardedInterstitialAd;
class BannerView;
struct FormError;
}  // namespace sdk::adnet

namespace game {

class AdController;
struct BannerSlot;

// The ad manager: the one component that talks to the ad network and its consent module. It
// starts the network at boot and asks for consent, and loads, shows, reloads and destroys every
// ad format: the interstitial and the rewarded video (whose reward goes to the reward router),
// the app-open ad shown on returning to the foreground, the rewarded interstitial, and five
// banner formats. It lives on the boot scene's "AdsManager" object and survives every scene load.
class AdmobManager : public engine::Component {
  public:
    using Clock = std::chrono::system_clock;

    static engine::Ref<AdmobManager> instance;
    // Unset: not started (or failed); false: requested; true: completed with a status.
    static std::optional<bool> _isInitialized;

    // The facade, source of the ad-unit ids; the live facade is used when it is not set.
    engine::Ref<AdController> adController;

    std::shared_ptr<sdk::adnet::InterstitialAd> _interstitialAd;
    std::shared_ptr<sdk::adnet::RewardedAd> _rewardedAd;
    std::shared_ptr<sdk::adnet::BannerView> _bannerView;
    std::shared_ptr<sdk::adnet::BannerView> _mediumBannerView;
    std::shared_ptr<sdk::adnet::BannerView> _adaptiveBannerView;
    std::shared_ptr<sdk::adnet::BannerView> _topRightBannerView;
    // How long a loaded app-open ad may be shown, and when the held one stops being shown.
    Clock::duration TIMEOUT = std::chrono::hours(4);
    Clock::time_point _expireTime{};
    std::shared_ptr<sdk::adnet::AppOpenAd> _appOpenAd;
    bool isInterstitialIsShowing = false;
    bool isRewardAdIsShowing = false;
    std::shared_ptr<sdk::adnet::RewardedInterstitialAd> _rewardedInterstitialAd;

    // Test devices: a hashed id (32 upper-case hex digits, also used by the consent debug
    // settings) and a GUID-form id.
    std::string hashedTestDeviceId = "6B1F0C29D84E4A7FB3C52E90A17D4C8E";
    std::string guidTestDeviceId = "4e8d2a61-93b7-4c05-a1f2-7d6e3b9c0f18";
    // The wall clock the app-open expiry is measured on (tests step it).
    std::function<Clock::time_point()> clock = [] { return Clock::now(); };

    // Start-up and consent.
    void Start() override;
    void InitializeAds();
    void AddTestDevicesList();
    void OnConsentInfoUpdated(const sdk::adnet::FormError* error);
    void ShowPrivacyOptionsForm();

    // Interstitial and rewarded video.
    void LoadInterstitialAd();
    void ShowInterstitialAd();
    void DestroyInterstitialAd();
    void RegisterInterstitialEventHandlers(const std::shared_ptr<sdk::adnet::InterstitialAd>& ad);
    void LogInterstitialResponseInfo();
    void IsInterstitialShown();
    void LoadRewardAd();
    void ShowRewardAd();
    void DestroyRewardAd();
    void RegisterRewardEventHandlers(const std::shared_ptr<sdk::adnet::RewardedAd>& ad);
    void LogRewardResponseInfo();
    void IsRewardShown();
    bool isRewardLoaded() const;

    // App-open ad and rewarded interstitial.
    void LoadAppOpenAd();
    void ShowAppOpenAd();
    void DestroyAppOpenAd();
    void RegisterAppOpenEventHandlers(const std::shared_ptr<sdk::adnet::AppOpenAd>& ad);
    void LogResponseInfo();
    void LoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();
    void DestroyRewardedInterstitialAd();
    void RegisterRewardedInterstitialEventHandlers(
        const std::shared_ptr<sdk::adnet::RewardedInterstitialAd>& ad);
    void LogResponseRewardedInterstitialInfo();

    // Banners: standard (top), medium rectangle (bottom left), top right, adaptive (top, full
    // width) and collapsible (bottom, not kept).
    void CreateBannerView();
    void LoadBannerAd();
    void ShowBanner();
    void ShowBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();
    void ListenToBannerAdEvents();
    void LogBannerResponseInfo();
    void CreateMediumBannerView();
    void LoadMediumBannerAd();
    void ShowMediumBanner();
    void ShowMediumBannerAd();
    void HideMediumBannerAd();
    void DestroyMediumBannerAd();
    void ListenToMediumBannerAdEvents();
    void LogMediumBannerResponseInfo();
    void CreateTopRightBannerView();
    void LoadTopRightBannerAd();
    void ShowTopRightBanner();
    void ShowTopRightBannerAd();
    void HideTopRightBannerAd();
    void DestroyTopRightBannerAd();
    void ListenToTopRightBannerAdEvents();
    void LogTopRightBannerResponseInfo();
    void RequestAdaptiveBanner();
    void ListenToAdaptiveBannerAdEvents();  // part of the load: loaded and load failed only
    void OnAdaptiveBannerAdLoaded();
    void OnAdaptiveBannerAdLoadFailed(const sdk::adnet::LoadAdError& error);
    void HideAdaptiveBanner();
    void DestroyAdaptiveBanner();
    void LoadCollapsiveBannerAd();

    ENGINE_CALLABLE(AdmobManager, LoadInterstitialAd, LoadRewardAd, IsInterstitialShown,
                    IsRewardShown, ShowInterstitialAd, ShowRewardAd, LoadAppOpenAd, ShowAppOpenAd,
                    LoadRewardedInterstitialAd, ShowRewardedInterstitialAd, ShowPrivacyOptionsForm,
                    LoadBannerAd, ShowBanner, HideBannerAd, DestroyBannerAd, LoadMediumBannerAd,
                    ShowMediumBanner, HideMediumBannerAd, DestroyMediumBannerAd, ShowTopRightBanner,
                    HideTopRightBannerAd, DestroyTopRightBannerAd, RequestAdaptiveBanner,
                    HideAdaptiveBanner, DestroyAdaptiveBanner, LoadCollapsiveBannerAd)

    // Per-run statics back to their start (a new run, a test).
    static void ResetStatics();

  private:
    // An app-open ad or a rewarded interstitial is on screen, until its close (or failure)
    // arrives: the return to the foreground when it closes shows no app-open ad on top.
    bool ownAdShowing_ = false;
    // The facade whose ids the next load uses: adController, else the live facade. Null (with an
    // error line naming what was not loaded) when there is none.
    const AdController* Facade(const char* what) const;
    // Runs fn on this manager at the next frame update, if it is still alive then.
    void Queue(std::function<void(AdmobManager&)> fn);
    static void SendConsentRequest(engine::Ref<AdmobManager> self, const std::string& hashedId);
    // The steps of the kept banner formats, each run on the format's slot (the table in
    // admob_manager_banners.cpp). CreateSlotView is false when no facade gives the id.
    bool CreateSlotView(const BannerSlot& s);
    void LoadSlotView(const BannerSlot& s);
    void ShowSlotViewLater(const BannerSlot& s);
    void ShowSlotView(const BannerSlot& s);
    void HideSlotView(const BannerSlot& s);
    void DestroySlotView(const BannerSlot& s);
    void ListenToSlotView(const BannerSlot& s);
    void LogSlotResponseInfo(const BannerSlot& s);
};

}  // namespace game
