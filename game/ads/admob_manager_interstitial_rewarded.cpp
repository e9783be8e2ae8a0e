// The interstitial and the rewarded video: load, show, reload after closing or failing, the
// showing flags that hold back the app-open ad, and the reward sent to the reward router.
#include "engine/core/log.h"
#include "game/ads/ad_controller.h"
#include "game/ads/ad_log_text.h"
#include "game/ads/admob_manager.h"
#include "game/ads/call_backs_controller.h"
#include "sdk/adnet/interstitial_ad.h"
#include "sdk/adnet/mobile_ads.h"
#include "sdk/adnet/rewarded_ad.h"

namespace game {

namespace {
using sdk::adnet::MainThreadQueue;

// Writes a line at the next frame update.
void InfoLater(std::string line) {
    // The string moves into the closure, because the caller's own is gone by the time the queue
    // runs it.
    MainThreadQueue::Enqueue([line = std::move(line)] { engine::Log::Info(line); });
}
void ErrorLater(std::string line) {
    MainThreadQueue::Enqueue([line = std::move(line)] { engine::Log::Error(line); });
}
}  // namespace

// ---- interstitial ---------------------------------------------------------------------------

void AdmobManager::LoadInterstitialAd() {
    // The facade is asked before anything is destroyed, so with none an ad already held stays in
    // place.
    const AdController* facade = Facade("interstitial");
    if (!facade) return;
    const std::string id = facade->InterstitialUnit();
    if (_interstitialAd) DestroyInterstitialAd();
    engine::Log::Info("Loading interstitial ad.");
    // The manager may be gone when the load answers, so the callback holds a Ref and tests it
    // instead of using this.
    engine::Ref<AdmobManager> self(this);
    sdk::adnet::InterstitialAd::Load(
        id, sdk::adnet::AdRequest{},
        [self](std::shared_ptr<sdk::adnet::InterstitialAd> ad,
               const sdk::adnet::LoadAdError* error) {
            // A failed load schedules no retry; the next ShowInterstitialAd that finds nothing
            // ready asks for another.
            if (error) {
                ErrorLater("Interstitial ad failed to load an ad with error : " +
                           error->ToString());
                return;
            }
            if (!ad) {
                ErrorLater(
                    "Unexpected error: Interstitial load event fired with null ad and null error.");
                return;
            }
            AdmobManager* m = self.Get();
            if (!m) {
                // With no manager left to hold the ad, it is destroyed here.
                ad->Destroy();
                return;
            }
            engine::Log::Info("Interstitial ad loaded with response : " +
                              adtext::Response(ad->GetResponseInfo()));
            // A load that answers after another one replaces the ad that one left.
            if (m->_interstitialAd && m->_interstitialAd != ad) m->_interstitialAd->Destroy();
            m->_interstitialAd = ad;
            // Handlers sit on the ad object, so each loaded ad needs its own; without them its
            // closing would not schedule the next load.
            m->RegisterInterstitialEventHandlers(ad);
        });
}

void AdmobManager::DestroyInterstitialAd() {
    if (!_interstitialAd) return;
    engine::Log::Info("Destroying interstitial ad.");
    // Destroy comes before reset because reset only drops this reference. The empty pointer then
    // sends later calls down the not-ready path.
    _interstitialAd->Destroy();
    _interstitialAd.reset();
}

void AdmobManager::ShowInterstitialAd() {
    // Readiness is decided now; the ad is shown at the next frame update.
    if (_interstitialAd && _interstitialAd->CanShowAd()) {
        Queue([](AdmobManager& m) {
            if (!m._interstitialAd) {
                // Replaced by a load in between: nothing to show.
                engine::Log::Error("Interstitial ad is not ready yet.");
                return;
            }
            engine::Log::Info("calling interstitial ad.");
            m._interstitialAd->Show();
            // Raised in the queued step together with Show, so the flag keeps its old value until
            // the queue runs. IsInterstitialShown lowers it after the ad closes.
            m.isInterstitialIsShowing = true;
        });
    } else {
        // This also covers an ad that is held but cannot be shown: LoadInterstitialAd destroys it
        // first. Nothing is shown for this call; the caller has to ask again once a load has
        // answered.
        Queue([](AdmobManager& m) {
            engine::Log::Error("Interstitial ad is not ready yet.");
            m.LoadInterstitialAd();
        });
    }
}

void AdmobManager::RegisterInterstitialEventHandlers(
    const std::shared_ptr<sdk::adnet::InterstitialAd>& ad) {
    engine::Ref<AdmobManager> self(this);
    ad->OnAdPaid.Connect(
        [](sdk::adnet::AdValue v) { InfoLater(adtext::Paid("Interstitial ad", v)); });
    ad->OnAdImpressionRecorded.Connect(
        [] { InfoLater("Interstitial ad recorded an impression."); });
    ad->OnAdClicked.Connect([] { InfoLater("Interstitial ad was clicked."); });
    ad->OnAdFullScreenContentOpened.Connect(
        [] { InfoLater("Interstitial ad full screen content opened."); });
    ad->OnAdFullScreenContentClosed.Connect([self] {
        MainThreadQueue::Enqueue([self] {
            engine::Log::Info("Interstitial ad full screen content closed.");
            if (AdmobManager* m = self.Get()) {
                // Invoke takes the method by name, so a rename must change the string too. After a
                // close the reload starts at delay 1, dropping the used ad, and the flag falls at
                // delay 2, so it outlasts the start of the reload.
                m->Invoke("LoadInterstitialAd", 1);
                m->Invoke("IsInterstitialShown", 2);
            }
        });
    });
    ad->OnAdFullScreenContentFailed.Connect([self](sdk::adnet::AdError error) {
        MainThreadQueue::Enqueue([self, text = error.ToString()] {
            engine::Log::Error("Interstitial ad failed to open full screen content with error : " +
                               text);
            // A failed show waits 5 before loading again, against 1 after a normal close.
            if (AdmobManager* m = self.Get()) m->Invoke("LoadInterstitialAd", 5);
        });
    });
}

void AdmobManager::LogInterstitialResponseInfo() {
    if (_interstitialAd && _interstitialAd->GetResponseInfo()) {
        engine::Log::Info(_interstitialAd->GetResponseInfo()->ToString());
    }
}

void AdmobManager::IsInterstitialShown() {
    // Despite its name this answers nothing: it is the delayed step that the close handler invokes
    // to lower the flag.
    isInterstitialIsShowing = false;
}

// ---- rewarded video -------------------------------------------------------------------------

void AdmobManager::LoadRewardAd() {
    const AdController* facade = Facade("rewarded");
    if (!facade) return;
    const std::string id = facade->RewardUnit();
    if (_rewardedAd) DestroyRewardAd();
    engine::Log::Info("Loading rewarded ad.");
    engine::Ref<AdmobManager> self(this);
    sdk::adnet::RewardedAd::Load(
        id, sdk::adnet::AdRequest{},
        [self](std::shared_ptr<sdk::adnet::RewardedAd> ad, const sdk::adnet::LoadAdError* error) {
            if (error) {
                ErrorLater("Rewarded ad failed to load an ad with error : " + error->ToString());
                return;
            }
            if (!ad) {
                ErrorLater(
                    "Unexpected error: Rewarded load event fired with null ad and null error.");
                return;
            }
            AdmobManager* m = self.Get();
            if (!m) {
                ad->Destroy();
                return;
            }
            engine::Log::Info("Rewarded ad loaded with response : " +
                              adtext::Response(ad->GetResponseInfo()));
            // Two calls of LoadRewardAd before either answers both find nothing to destroy. The
            // first answer stores its ad, the second destroys that one here and stores its own.
            // The inequality keeps the ad about to be stored from being destroyed.
            if (m->_rewardedAd && m->_rewardedAd != ad) m->_rewardedAd->Destroy();
            m->_rewardedAd = ad;
            m->RegisterRewardEventHandlers(ad);
        });
}

void AdmobManager::DestroyRewardAd() {
    if (!_rewardedAd) return;
    engine::Log::Info("Destroying rewarded ad.");
    _rewardedAd->Destroy();
    _rewardedAd.reset();
}

void AdmobManager::ShowRewardAd() {
    // isRewardLoaded tests both the pointer and CanShowAd, so past this branch _rewardedAd is used
    // without another test.
    if (!isRewardLoaded()) {
        engine::Log::Error("Rewarded ad is not ready yet.");
        Queue([](AdmobManager& m) { m.LoadRewardAd(); });
        return;
    }
    engine::Log::Info("Showing rewarded ad.");
    // Raised before Show, so whatever runs from inside Show already sees it. Unlike the
    // interstitial, the video is shown within this call and not queued.
    isRewardAdIsShowing = true;
    // The callback captures nothing of the manager, so passing the reward on does not depend on
    // the manager still being there.
    _rewardedAd->Show([](sdk::adnet::Reward reward) {
        // The reward, not the closing of the video, is what grants it.
        MainThreadQueue::Enqueue([reward] {
            engine::Log::Info("Rewarded ad granted a reward: " + adtext::Number(reward.amount) +
                              " " + reward.type);
            engine::Log::Info("***rewarded successfully...");
            // The router is looked up when the queue runs; with none, the reward is only logged.
            // The router reads the facade's rewardType at that moment, so it must still be the one
            // meant for this video.
            if (CallBacksController* router = CallBacksController::instance.Get()) {
                router->CallBackVideoWatched();
            }
        });
    });
}

bool AdmobManager::isRewardLoaded() const {
    return _rewardedAd && _rewardedAd->CanShowAd();
}

void AdmobManager::RegisterRewardEventHandlers(const std::shared_ptr<sdk::adnet::RewardedAd>& ad) {
    engine::Ref<AdmobManager> self(this);
    ad->OnAdPaid.Connect([](sdk::adnet::AdValue v) { InfoLater(adtext::Paid("Rewarded ad", v)); });
    ad->OnAdImpressionRecorded.Connect([] { InfoLater("Rewarded ad recorded an impression."); });
    ad->OnAdClicked.Connect([] { InfoLater("Rewarded ad was clicked."); });
    ad->OnAdFullScreenContentOpened.Connect(
        [] { InfoLater("Rewarded ad full screen content opened."); });
    ad->OnAdFullScreenContentClosed.Connect([self] {
        MainThreadQueue::Enqueue([self] {
            engine::Log::Info("Rewarded ad full screen content closed.");
            if (AdmobManager* m = self.Get()) {
                // Both steps have the same delay, and their order does not matter: one touches the
                // ad, the other only the flag.
                m->Invoke("LoadRewardAd", 1);
                m->Invoke("IsRewardShown", 1);
            }
        });
    });
    ad->OnAdFullScreenContentFailed.Connect([self](sdk::adnet::AdError error) {
        MainThreadQueue::Enqueue([self, text = error.ToString()] {
            engine::Log::Error("Rewarded ad failed to open full screen content with error : " +
                               text);
            if (AdmobManager* m = self.Get()) m->Invoke("LoadRewardAd", 5);
        });
    });
}

void AdmobManager::LogRewardResponseInfo() {
    if (_rewardedAd && _rewardedAd->GetResponseInfo()) {
        engine::Log::Info(_rewardedAd->GetResponseInfo()->ToString());
    }
}

void AdmobManager::IsRewardShown() {
    isRewardAdIsShowing = false;
}

}  // namespace game
