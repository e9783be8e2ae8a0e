// Start-up of the ad manager: the network's options, initialisation and what follows it, the
// consent request and the privacy-options re-request.
#include "game/ads/admob_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/ads/ad_controller.h"
#include "sdk/adnet/consent.h"
#include "sdk/adnet/mobile_ads.h"

namespace game {

engine::Ref<AdmobManager> AdmobManager::instance;
std::optional<bool> AdmobManager::_isInitialized;

void AdmobManager::ResetStatics() {
    instance.Reset();
    _isInitialized.reset();
}

void AdmobManager::Start() {
    // Set before anything else, so that every callback below arrives on the main thread.
    sdk::adnet::MobileAds::SetRaiseAdEventsOnMainThread(true);
    instance = this;
    engine::Game().DontDestroyOnLoad(GetObject());
    InitializeAds();
    // Consent is asked for at once; ads do not wait for it.
    SendConsentRequest(this, hashedTestDeviceId);
}

void AdmobManager::InitializeAds() {
    if (_isInitialized.has_value()) return;
    _isInitialized = false;
    engine::Log::Info("Initializing the ad SDK.");
    engine::Ref<AdmobManager> self(this);
    sdk::adnet::MobileAds::Initialize([self](const sdk::adnet::InitializationStatus* status) {
        engine::Log::Info("Ad SDK initialization complete.");
        // Queued before the status is looked at: the first loads are asked for even when
        // initialisation failed, and only after the test devices below are in place.
        sdk::adnet::MainThreadQueue::Enqueue([self] {
            AdmobManager* m = self.Get();
            if (!m) return;
            engine::Log::Info("Ad SDK initialized; requesting ads.");
            m->LoadInterstitialAd();
            m->LoadRewardAd();
            m->LoadAppOpenAd();
        });
        if (!status) {
            engine::Log::Error("Ad SDK initialization failed.");
            _isInitialized.reset();
            return;
        }
        if (const auto& adapters = status->AdapterStatusMap()) {
            for (const auto& [name, adapter] : *adapters) {
                engine::Log::Info("Adapter " + name + " is " +
                                  sdk::adnet::AdapterStateName(adapter.state));
            }
        }
        _isInitialized = true;
        if (AdmobManager* m = self.Get()) m->AddTestDevicesList();
    });
}

void AdmobManager::AddTestDevicesList() {
    sdk::adnet::RequestConfiguration configuration;
    configuration.testDeviceIds = {hashedTestDeviceId, guidTestDeviceId, hashedTestDeviceId};
    sdk::adnet::MobileAds::SetRequestConfiguration(configuration);
}

void AdmobManager::SendConsentRequest(engine::Ref<AdmobManager> self, const std::string& hashedId) {
    sdk::adnet::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    parameters.consentDebugSettings.debugGeography = sdk::adnet::DebugGeography::EEA;
    parameters.consentDebugSettings.testDeviceHashedIds = {hashedId};
    sdk::adnet::ConsentInformation::Update(parameters, [self](const sdk::adnet::FormError* error) {
        if (AdmobManager* m = self.Get()) {
            m->OnConsentInfoUpdated(error);
        }
    });
}

void AdmobManager::OnConsentInfoUpdated(const sdk::adnet::FormError* error) {
    if (error) {
        engine::Log::Error(error->message);
        return;
    }
    sdk::adnet::ConsentForm::LoadAndShowConsentFormIfRequired(
        [](const sdk::adnet::FormError* formError) {
            // Ads were started at boot already; only an error is worth a line.
            if (formError) engine::Log::Error(formError->message);
        });
}

void AdmobManager::ShowPrivacyOptionsForm() {
    engine::Log::Info("Showing privacy options form.");
    sdk::adnet::ConsentInformation::Reset();
    SendConsentRequest(this, hashedTestDeviceId);
}

const AdController* AdmobManager::Facade(const char* what) const {
    if (const AdController* f = adController.Get()) return f;
    if (const AdController* f = AdController::instance.Get()) return f;
    engine::Log::Error(std::string("No ad facade to take the ") + what +
                       " ad-unit id from; the ad is not loaded.");
    return nullptr;
}

void AdmobManager::Queue(std::function<void(AdmobManager&)> fn) {
    engine::Ref<AdmobManager> self(this);
    sdk::adnet::MainThreadQueue::Enqueue([self, fn = std::move(fn)] {
        if (AdmobManager* m = self.Get()) fn(*m);
    });
}

}  // namespace game
