// The "ads" section of the state dump: what the ad manager holds, the showing flags, the advert
// on screen, the banners and the consent state.
#include <nlohmann/json.hpp>

#include "app/ads_subsystem.h"
#include "app/state_dump.h"
#include "game/ads/ad_controller.h"
#include "game/ads/admob_manager.h"
#include "sdk/adnet/app_open_ad.h"
#include "sdk/adnet/consent.h"
#include "sdk/adnet/interstitial_ad.h"
#include "sdk/adnet/rewarded_ad.h"
#include "sdk/adnet/rewarded_interstitial_ad.h"

namespace app {
namespace {
using nlohmann::json;

// An ad that is not held becomes JSON null, which keeps it apart from one that is held but cannot
// be shown.
json Held(const std::shared_ptr<sdk::adnet::FullScreenAd>& ad) {
    if (!ad) return nullptr;
    return {{"showable", ad->CanShowAd()}, {"shown", ad->WasShown()}, {"unit", ad->AdUnitId()}};
}

const char* PositionWord(sdk::adnet::AdPosition p) {
    return sdk::adnet::PositionName(p);
}

// Unknown shares the last return with any value not listed, so the dump always gets a word.
const char* ConsentWord(sdk::adnet::ConsentStatus s) {
    switch (s) {
        case sdk::adnet::ConsentStatus::NotRequired:
            return "not-required";
        case sdk::adnet::ConsentStatus::Required:
            return "required";
        case sdk::adnet::ConsentStatus::Obtained:
            return "obtained";
        case sdk::adnet::ConsentStatus::Unknown:
            break;
    }
    return "unknown";
}

// Always returns a section, even without a manager or controller: those parts are then null or
// left out, while the simulated network's state is still written.
std::optional<json> AdsSection() {
    json out;
    const game::AdmobManager* m = game::AdmobManager::instance.Get();
    const auto& init = game::AdmobManager::_isInitialized;
    // Written as words, not JSON booleans, because there are three states: no result yet, true and
    // false. The flag is static, so it can be read without a manager.
    out["initialized"] = !init ? "unset" : (*init ? "true" : "false");
    if (m) {
        out["interstitial"] = Held(m->_interstitialAd);
        out["rewarded"] = Held(m->_rewardedAd);
        out["appOpen"] = Held(m->_appOpenAd);
        // Only for a held ad: otherwise Held gave null, and indexing into a JSON null would turn
        // it into an object and hide that nothing is held.
        if (m->_appOpenAd) {
            // Measured on the manager's own clock. The cast drops the fraction, so 90.7 seconds
            // left reads 90, and the number goes negative once the expiry is a second or more
            // past.
            out["appOpen"]["expiresInSeconds"] =
                std::chrono::duration_cast<std::chrono::seconds>(m->_expireTime - m->clock())
                    .count();
        }
        out["rewardedInterstitial"] = Held(m->_rewardedInterstitialAd);
        out["isInterstitialIsShowing"] = m->isInterstitialIsShowing;
        out["isRewardAdIsShowing"] = m->isRewardAdIsShowing;
    } else {
        out["manager"] = nullptr;
    }
    if (const game::AdController* f = game::AdController::instance.Get()) {
        // Written as its number, the form show-reward-ad takes.
        out["rewardType"] = static_cast<int>(f->rewardType);
    }
    // Comes from the simulation, not the manager, so it can be compared with the showing flags
    // above.
    if (const auto overlay = sdk::adnet::Simulation::Overlay()) {
        out["overlay"] = {{"format", sdk::adnet::FormatName(overlay->format)},
                          {"remaining", overlay->remaining},
                          {"closable", overlay->closable},
                          {"rewarded", overlay->rewarded},
                          {"rewardEarned", overlay->rewardEarned}};
    } else {
        out["overlay"] = nullptr;
    }
    // Made an array from the start, so that having no banners gives [] and not null.
    json banners = json::array();
    for (const auto& b : sdk::adnet::Simulation::Banners()) {
        // A braced list of pairs that each start with a string becomes a JSON object, while size,
        // holding two plain numbers, becomes an array.
        banners.push_back({{"id", b.id},
                           {"widget", b.widget},
                           {"size", {b.size.width, b.size.height}},
                           {"position", PositionWord(b.position)},
                           {"loading", b.loading},
                           {"loaded", b.loaded},
                           {"visible", b.visible},
                           {"extras", b.extras}});
    }
    out["banners"] = banners;
    out["consent"] = {{"status", ConsentWord(sdk::adnet::ConsentInformation::ConsentStatus())},
                      {"formShown", sdk::adnet::Simulation::ConsentFormShown()}};
    out["queuedActions"] = sdk::adnet::Simulation::QueuedActions();
    // The settings in force at the time of the dump, including what commands such as ad-fill-rate
    // have changed since boot.
    const auto& s = sdk::adnet::Simulation::Settings();
    out["network"] = {{"fillRate", s.fillRate},
                      {"loadLatency", s.loadLatency},
                      {"failShow", s.failShow},
                      {"rewardWatched", s.rewardWatched},
                      {"autoClose", s.autoClose},
                      {"consentRequired", s.consentRequired},
                      {"seed", s.seed}};
    return out;
}
}  // namespace

namespace ads_detail {
void RegisterAdDump() {
    StateDump::AddSection("ads", AdsSection);
}
}  // namespace ads_detail

}  // namespace app
