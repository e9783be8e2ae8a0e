#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sdk/adnet/ad_types.h"

namespace sdk::adnet {

// How a load request is answered.
enum class LoadOutcome {
    Fill,     // an ad
    NoFill,   // a load error
    Neither,  // neither an ad nor an error (a faulty network answer)
};

// The behaviour of the simulated network. Times are seconds of unscaled running time, so loads
// complete and countdowns run while the game is paused. Every random choice comes from one
// generator seeded by seed, drawn when a request is made, so a run can be replayed.
struct SimulationSettings {
    double fillRate = 1.0;      // chance that a load request is filled
    double loadLatency = 0.5;   // request to answer
    double initLatency = 0.25;  // initialisation to its completion
    bool initFails = false;     // initialisation completes with no status
    // Adapters reported by initialisation; none: a status without an adapter map.
    std::optional<std::map<std::string, AdapterState>> adapters =
        std::map<std::string, AdapterState>{{"AdNet", AdapterState::Ready}};
    bool failShow = false;         // full-screen ads fail to open
    bool rewardWatched = true;     // the player watches rewarded videos to the end
    bool autoClose = false;        // a full-screen ad closes itself once it may be closed
    double fullScreenSeconds = 3;  // countdown of an interstitial or app-open ad
    double rewardedSeconds = 5;    // countdown of a rewarded format
    double skipSeconds = 1;        // when a player who does not watch may close a rewarded ad
    bool responseInfo = true;      // loaded ads carry response information
    Reward reward{10, "coins"};
    AdValue paid{1500, "USD", 3};
    // Consent module.
    bool consentRequired = true;  // the player lives where consent is required
    std::string deviceHashedId;   // this device's hashed id; debug geography applies when listed
    double consentLatency = 0.2;
    bool consentUpdateFails = false;
    bool consentFormFails = false;
    double consentFormSeconds = 1;  // auto-close accepts the consent form after this long
    std::uint64_t seed = 1;
};

// What the full-screen layer shows now.
struct OverlayState {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    double remaining = 0;  // seconds of the countdown
    bool closable = false;
    bool rewarded = false;
    bool rewardEarned = false;
};

// One banner view the network holds (until it is destroyed).
struct BannerState {
    int id = 0;
    std::string adUnitId;
    AdSize size;
    AdPosition position = AdPosition::Top;
    bool loading = false;
    bool loaded = false;
    bool visible = false;  // on screen now
    std::map<std::string, std::string> extras;
    std::string widget;  // object name of its rectangle
};

// Control of the simulated network of the current engine, for tests, the command line and
// scenarios.
class Simulation {
  public:
    static SimulationSettings& Settings();
    // Replaces the settings and restarts the random generator from their seed.
    static void Configure(const SimulationSettings& settings);

    // The next load of a format is answered so, ahead of the fill rate (first in, first out).
    static void ScriptLoad(AdFormat format, LoadOutcome outcome);

    // The full-screen layer.
    static std::optional<OverlayState> Overlay();
    // Presses the close button; false when no ad shows or it may not be closed yet.
    static bool PressClose();
    // Clicks the advert itself.
    static bool ClickAd();

    static std::vector<BannerState> Banners();

    // The consent form.
    static bool ConsentFormShown();
    // Answers the form as the player would; false when no form shows.
    static bool AnswerConsentForm(bool consent);

    // Every call the game made into the network, in order ("InterstitialAd.Load <id>", ...).
    static const std::vector<std::string>& Calls();
    // Actions waiting in the main-thread queue.
    static std::size_t QueuedActions();
};

}  // namespace sdk::adnet
