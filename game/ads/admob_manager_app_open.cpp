// The app-open ad, shown on returning to the foreground while it is fresh and no other
// full-screen ad is on screen or just closed, and the rewarded interstitial, whose reward is
// only written to the log.
#include "engine/core/log.h"
#include "game/ads/ad_controller.h"
#include "game/ads/ad_log_text.h"
#include "game/ads/admob_manager.h"
#include "sdk/adnet/app_open_ad.h"
#include "sdk/adnet/rewarded_interstitial_ad.h"

namespace game {

// ---- app-open ad ----------------------------------------------------------------------------

void AdmobManager::LoadAppOpenAd() {
    // Facade has already logged an error when it gives null, and the held ad survives because
    // nothing is destroyed yet.
    const AdController* facade = Facade("app open");
    if (!facade) return;
    const std::string id = facade->AppOpenUnit();
    engine::Log::Info("app open id " + id);
    // The held ad goes before the new one is asked for, so until a callback stores a result
    // ShowAppOpenAd can only answer with its not-ready line.
    if (_appOpenAd) DestroyAppOpenAd();
    engine::Log::Info("Loading app open ad.");
    engine::Ref<AdmobManager> self(this);
    sdk::adnet::AppOpenAd::Load(
        id, sdk::adnet::AdRequest{},
        [self](std::shared_ptr<sdk::adnet::AppOpenAd> ad, const sdk::adnet::LoadAdError* error) {
            if (error) {
                engine::Log::Error("App open ad failed to load an ad with error : " +
                                   error->ToString());
                return;
            }
            if (!ad) {
                engine::Log::Error(
                    "Unexpected error: App open ad load event fired with  null ad and null error.");
                return;
            }
            AdmobManager* m = self.Get();
            // With no manager left to hold the ad, no later DestroyAppOpenAd would reach it, so it
            // is released here.
            if (!m) {
                ad->Destroy();
                return;
            }
            engine::Log::Info("App open ad loaded with response : " +
                              adtext::Response(ad->GetResponseInfo()));
            // Two loads can overlap: both start with _appOpenAd empty, the first to finish stores
            // its ad, and the second finds that ad here and destroys it before taking its place.
            if (m->_appOpenAd && m->_appOpenAd != ad) m->_appOpenAd->Destroy();
            m->_appOpenAd = ad;
            // Freshness counts from the ad's arrival, not from the request. With the default
            // TIMEOUT of 4 hours, an ad stored at 10:00 can be shown up to but not including
            // 14:00, as the show tests clock() < _expireTime.
            m->_expireTime = m->clock() + m->TIMEOUT;
            m->RegisterAppOpenEventHandlers(ad);
        });
}

// Destroy is called explicitly because dropping this pointer releases only one owner. _expireTime
// keeps its old value, which has no effect since ShowAppOpenAd tests the pointer first.
void AdmobManager::DestroyAppOpenAd() {
    if (!_appOpenAd) return;
    engine::Log::Info("Destroying app open ad.");
    _appOpenAd->Destroy();
    _appOpenAd.reset();
}

void AdmobManager::ShowAppOpenAd() {
    // Both flags are written before the check below, which returns without a line of its own;
    // ownAdShowing_ blocks the show too but is not written.
    engine::Log::Info("isInterstitialIsShowing " + adtext::TrueFalse(isInterstitialIsShowing));
    engine::Log::Info("isRewardAdIsShowing " + adtext::TrueFalse(isRewardAdIsShowing));
    // An interstitial or rewarded video on screen, or just closed: no app-open ad on top.
    if (isInterstitialIsShowing || isRewardAdIsShowing || ownAdShowing_) return;
    // The pointer is tested first because the other tests need an ad. An expired ad is turned down
    // here but stays held until a load or destroy removes it.
    if (_appOpenAd && _appOpenAd->CanShowAd() && clock() < _expireTime) {
        // The show waits for the next frame update, and _appOpenAd can change before then, so the
        // queued step reads the member again instead of capturing the ad.
        Queue([](AdmobManager& m) {
            if (!m._appOpenAd) {
                // Replaced by a load in between: nothing to show.
                engine::Log::Error("App open ad is not ready yet.");
                return;
            }
            engine::Log::Info("Showing app open ad.");
            // A released ad raises nothing, not even the close that clears the mark.
            m.ownAdShowing_ = !m._appOpenAd->IsDestroyed();
            m._appOpenAd->Show();
        });
        return;
    }
    engine::Log::Error("App open ad is not ready yet.");
}

void AdmobManager::RegisterAppOpenEventHandlers(const std::shared_ptr<sdk::adnet::AppOpenAd>& ad) {
    engine::Ref<AdmobManager> self(this);
    ad->OnAdPaid.Connect(
        [](sdk::adnet::AdValue v) { engine::Log::Info(adtext::Paid("App open ad", v)); });
    ad->OnAdImpressionRecorded.Connect(
        [] { engine::Log::Info("App open ad recorded an impression."); });
    ad->OnAdClicked.Connect([] { engine::Log::Info("App open ad was clicked."); });
    ad->OnAdFullScreenContentOpened.Connect(
        [] { engine::Log::Info("App open ad full screen content opened."); });
    // The mark is cleared at once but the reload is queued: LoadAppOpenAd destroys the held ad,
    // normally the very one raising this event, so it has to wait until the handler has returned.
    ad->OnAdFullScreenContentClosed.Connect([self] {
        engine::Log::Info("App open ad full screen content closed.");
        if (AdmobManager* m = self.Get()) {
            m->ownAdShowing_ = false;
            m->Queue([](AdmobManager& mm) { mm.LoadAppOpenAd(); });
        }
    });
    // An ad that could not open needs the same two steps as a closed one; with ownAdShowing_ left
    // set, ShowAppOpenAd would keep returning early.
    ad->OnAdFullScreenContentFailed.Connect([self](sdk::adnet::AdError error) {
        engine::Log::Error("App open ad failed to open full screen content with error : " +
                           error.ToString());
        if (AdmobManager* m = self.Get()) {
            m->ownAdShowing_ = false;
            m->Queue([](AdmobManager& mm) { mm.LoadAppOpenAd(); });
        }
    });
}

void AdmobManager::LogResponseInfo() {
    // The response information is optional, so it is checked before it is dereferenced; without it
    // nothing is written.
    if (_appOpenAd && _appOpenAd->GetResponseInfo()) {
        engine::Log::Info(_appOpenAd->GetResponseInfo()->ToString());
    }
}

// ---- rewarded interstitial ------------------------------------------------------------------

void AdmobManager::LoadRewardedInterstitialAd() {
    const AdController* facade = Facade("rewarded interstitial");
    if (!facade) return;
    const std::string id = facade->RewardedInterstitialUnit();
    if (_rewardedInterstitialAd) DestroyRewardedInterstitialAd();
    engine::Log::Info("Loading rewarded interstitial ad.");
    engine::Ref<AdmobManager> self(this);
    sdk::adnet::RewardedInterstitialAd::Load(
        id, sdk::adnet::AdRequest{},
        [self](std::shared_ptr<sdk::adnet::RewardedInterstitialAd> ad,
               const sdk::adnet::LoadAdError* error) {
            if (error) {
                engine::Log::Error("Rewarded interstitial ad failed to load an ad with error : " +
                                   error->ToString());
                return;
            }
            if (!ad) {
                engine::Log::Error(
                    "Unexpected error: Rewarded interstitial load event fired with null ad and "
                    "null error.");
                return;
            }
            AdmobManager* m = self.Get();
            if (!m) {
                ad->Destroy();
                return;
            }
            engine::Log::Info("Rewarded interstitial ad loaded with response : " +
                              adtext::Response(ad->GetResponseInfo()));
            // Covers a second load started before the first one finished: the ad stored earlier is
            // released here.
            if (m->_rewardedInterstitialAd && m->_rewardedInterstitialAd != ad) {
                m->_rewardedInterstitialAd->Destroy();
            }
            // No expiry time is kept for this format; CanShowAd alone decides whether a held ad
            // may be shown.
            m->_rewardedInterstitialAd = ad;
            m->RegisterRewardedInterstitialEventHandlers(ad);
        });
}

void AdmobManager::DestroyRewardedInterstitialAd() {
    if (!_rewardedInterstitialAd) return;
    engine::Log::Info("Destroying rewarded interstitial ad.");
    _rewardedInterstitialAd->Destroy();
    _rewardedInterstitialAd.reset();
}

void AdmobManager::ShowRewardedInterstitialAd() {
    if (_rewardedInterstitialAd && _rewardedInterstitialAd->CanShowAd()) {
        // Its reward is only written down; it never reaches the reward router.
        ownAdShowing_ = true;
        // The lambda uses only the reward, so it needs no Ref to the manager. An amount of ten is
        // written as "10".
        _rewardedInterstitialAd->Show([](sdk::adnet::Reward reward) {
            engine::Log::Info("Rewarded interstitial ad rewarded : " +
                              adtext::Number(reward.amount));
        });
        return;
    }
    engine::Log::Error("Rewarded interstitial ad is not ready yet.");
}

// Close and failure only clear ownAdShowing_; unlike the app-open handlers they queue no reload,
// so the next ad has to be asked for through LoadRewardedInterstitialAd.
void AdmobManager::RegisterRewardedInterstitialEventHandlers(
    const std::shared_ptr<sdk::adnet::RewardedInterstitialAd>& ad) {
    engine::Ref<AdmobManager> self(this);
    ad->OnAdPaid.Connect([](sdk::adnet::AdValue v) {
        engine::Log::Info(adtext::Paid("Rewarded interstitial ad", v));
    });
    ad->OnAdImpressionRecorded.Connect(
        [] { engine::Log::Info("Rewarded interstitial ad recorded an impression."); });
    ad->OnAdClicked.Connect([] { engine::Log::Info("Rewarded interstitial ad was clicked."); });
    ad->OnAdFullScreenContentOpened.Connect(
        [] { engine::Log::Info("Rewarded interstitial ad full screen content opened."); });
    // Until the close or failure handler runs, ShowAppOpenAd returns early, which keeps an
    // app-open ad off the top of this one.
    ad->OnAdFullScreenContentClosed.Connect([self] {
        engine::Log::Info("Rewarded interstitial ad full screen content closed.");
        if (AdmobManager* m = self.Get()) m->ownAdShowing_ = false;
    });
    ad->OnAdFullScreenContentFailed.Connect([self](sdk::adnet::AdError error) {
        engine::Log::Error(
            "Rewarded interstitial ad failed to open full screen content with error : " +
            error.ToString());
        if (AdmobManager* m = self.Get()) m->ownAdShowing_ = false;
    });
}

void AdmobManager::LogResponseRewardedInterstitialInfo() {
    if (_rewardedInterstitialAd && _rewardedInterstitialAd->GetResponseInfo()) {
        engine::Log::Info(_rewardedInterstitialAd->GetResponseInfo()->ToString());
    }
}

}  // namespace game
