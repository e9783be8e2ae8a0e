#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/signal.h"
#include "sdk/adnet/ad_types.h"
#include "sdk/adnet/consent.h"
#include "sdk/adnet/simulation.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace sdk::adnet {

class AdOverlay;
class BannerView;
class ConsentOverlay;

// The simulated network of one engine (an engine service): settings, the random generator, the
// main-thread queue, answers that are due later, the full-screen layer, the banners and the
// consent state. Its frame hook runs at the engine's main-thread-queue phase: first the actions
// queued before it, then the network's answers that are due (whose handlers may queue actions
// for the next frame), then the full-screen ad and the consent form.
class Runtime {
  public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Get();  // the current engine's

    SimulationSettings settings;
    void Reseed();
    double Draw();  // in [0, 1)
    double Now() const;

    void Enqueue(std::function<void()> action);
    std::size_t QueuedActions() const { return queue_.size(); }
    // Runs fn on the first frame at least delaySeconds of unscaled time from now (never in the
    // frame that scheduled it).
    void Schedule(double delaySeconds, std::function<void()> fn);

    void Record(std::string call) { calls_.push_back(std::move(call)); }
    const std::vector<std::string>& Calls() const { return calls_; }

    // Load answers: scripted first, else by the fill rate.
    void ScriptLoad(AdFormat format, LoadOutcome outcome) { scripted_[format].push_back(outcome); }
    LoadOutcome NextOutcome(AdFormat format);
    std::optional<ResponseInfo> MakeResponse(const std::string& adUnitId);

    bool raiseAdEventsOnMainThread = false;
    RequestConfiguration requestConfiguration;

    // The full-screen ad on screen, if any.
    AdOverlay* Overlay() const { return overlay_.get(); }
    void OpenOverlay(std::unique_ptr<AdOverlay> overlay);
    bool CloseOverlay();  // only once it may be closed

    // Banner views, kept until destroyed, and the layer they are drawn on.
    std::vector<std::shared_ptr<BannerView>>& Banners() { return banners_; }
    engine::Object& BannerLayer();
    int NextBannerId() { return ++bannerIds_; }

    // Consent.
    ConsentStatus consentStatus = ConsentStatus::Unknown;
    PrivacyOptionsRequirementStatus privacyStatus = PrivacyOptionsRequirementStatus::Unknown;
    // The player answered the form; kept in the save data, so a later run does not ask again.
    static constexpr const char* kConsentKey = "adnet.consentGiven";
    bool consentGiven = false;
    std::optional<ConsentRequestParameters> lastConsentRequest;
    ConsentOverlay* ConsentFormView() const { return consentForm_.get(); }
    void OpenConsentForm(std::function<void(const FormError*)> dismissed);
    bool AnswerConsentForm(bool consent);

  private:
    struct Timer {
        double due;
        std::uint64_t seq;
        std::int64_t frame;
        std::function<void()> fn;
    };
    void Tick();

    engine::Engine* engine_;
    engine::Connection hook_;
    std::mt19937_64 rng_;
    std::vector<std::function<void()>> queue_;
    std::vector<Timer> timers_;
    std::uint64_t timerSeq_ = 0;
    std::vector<std::string> calls_;
    std::map<AdFormat, std::deque<LoadOutcome>> scripted_;
    std::uint64_t responses_ = 0;
    std::unique_ptr<AdOverlay> overlay_;
    std::vector<std::shared_ptr<BannerView>> banners_;
    engine::Ref<engine::Object> bannerLayer_;
    int bannerIds_ = 0;
    std::unique_ptr<ConsentOverlay> consentForm_;
};

}  // namespace sdk::adnet
