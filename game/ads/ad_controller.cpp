/*
 * Passes the game's ad requests on to the ad manager and, at startup, moves the game from its
 * first scene to the next. Start publishes the component, keeps its object across scene loads and
 * schedules the scene change. Nearly all the ad methods go through WithManager, which looks the
 * manager up at the moment of the call. No result comes back from a forwarded request, so callers
 * that need to know ask HasAdManager or RewardAdReady first.
 */
#include "game/ads/ad_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/ads/admob_manager.h"

namespace game {

// Assigned in Start, so code that runs before then can't reach the facade through it.
engine::Ref<AdController> AdController::instance;

namespace {
// Runs fn on the live ad manager; does nothing while there is none.
template <class Fn>
void WithManager(Fn fn) {
    // Looked up anew on each call: a manager that appears later serves the next request, but one
    // made before that is dropped, not queued.
    if (AdmobManager* m = AdmobManager::instance.Get()) fn(*m);
}
}  // namespace

void AdController::Start() {
    instance = this;
    // Must be in place before the delayed load, since a scene load would otherwise take this
    // object with it.
    engine::Game().DontDestroyOnLoad(GetObject());
    // Found by its text name, so renaming the method means changing this string and the
    // ENGINE_CALLABLE list too.
    Invoke("LoadSceneWithDelay", 3.0f);
}

void AdController::LoadSceneWithDelay() {
    engine::Game().LoadScene(1);
}

void AdController::OnApplicationPause(bool pause) {
    // Only the return from a pause (pause false) asks for the ad; going into one is just logged.
    if (!pause) ShowAppOpenAd();
    engine::Log::Info(std::string("On Application Pause ") + (pause ? "True" : "False"));
}

void AdController::LoadInterstitialAd() {
    WithManager([](AdmobManager& m) { m.LoadInterstitialAd(); });
}
void AdController::ShowInterstitialAd() {
    WithManager([](AdmobManager& m) { m.ShowInterstitialAd(); });
}
void AdController::LoadRewardlAd() {
    WithManager([](AdmobManager& m) { m.LoadRewardAd(); });
}
void AdController::ShowRewardAd(RewardType count) {
    // Recorded before forwarding, so the type is already set while the manager handles the
    // request. It changes even when no manager is alive and no video follows.
    rewardType = count;
    WithManager([](AdmobManager& m) { m.ShowRewardAd(); });
}
bool AdController::HasAdManager() const {
    return AdmobManager::instance.Alive();
}
bool AdController::RewardAdReady() const {
    const AdmobManager* m = AdmobManager::instance.Get();
    // The null test comes first, so the manager is asked only when there is one.
    return m && m->isRewardLoaded();
}
void AdController::LoadBannerAd() {
    WithManager([](AdmobManager& m) { m.LoadBannerAd(); });
}
void AdController::ShowBannerAd() {
    WithManager([](AdmobManager& m) { m.ShowBanner(); });
}
void AdController::HideBannerAd() {
    WithManager([](AdmobManager& m) { m.HideBannerAd(); });
}
void AdController::DestroyBannerAd() {
    WithManager([](AdmobManager& m) { m.DestroyBannerAd(); });
}
void AdController::LoadMediumBannerAd() {
    WithManager([](AdmobManager& m) { m.LoadMediumBannerAd(); });
}
void AdController::ShowMediumBannerAd() {
    WithManager([](AdmobManager& m) { m.ShowMediumBanner(); });
}
void AdController::HideMediumBannerAd() {
    WithManager([](AdmobManager& m) { m.HideMediumBannerAd(); });
}
void AdController::DestroyMediumBannerAd() {
    WithManager([](AdmobManager& m) { m.DestroyMediumBannerAd(); });
}
void AdController::ShowTopRightBannerAd() {
    WithManager([](AdmobManager& m) { m.ShowTopRightBanner(); });
}
void AdController::HideTopRightBannerAd() {
    WithManager([](AdmobManager& m) { m.HideTopRightBannerAd(); });
}
void AdController::LoadAdaptiveBannerAd() {
    WithManager([](AdmobManager& m) { m.RequestAdaptiveBanner(); });
}
void AdController::HideAdaptiveBannerAd() {
    WithManager([](AdmobManager& m) { m.HideAdaptiveBanner(); });
}
void AdController::DestroyAdaptiveBannerAd() {
    WithManager([](AdmobManager& m) { m.DestroyAdaptiveBanner(); });
}
void AdController::LoadCollapsibleBannerAd() {
    WithManager([](AdmobManager& m) { m.LoadCollapsiveBannerAd(); });
}
void AdController::ShowAppOpenAd() {
    WithManager([](AdmobManager& m) { m.ShowAppOpenAd(); });
}
void AdController::ShowAppOpen() {
    ShowAppOpenAd();
}
void AdController::RequestAppOpen() {
    WithManager([](AdmobManager& m) { m.LoadAppOpenAd(); });
}
void AdController::LoadRewardedInterstitialAd() {
    WithManager([](AdmobManager& m) { m.LoadRewardedInterstitialAd(); });
}
void AdController::ShowRewardedInterstitialAd() {
    WithManager([](AdmobManager& m) { m.ShowRewardedInterstitialAd(); });
}

}  // namespace game
