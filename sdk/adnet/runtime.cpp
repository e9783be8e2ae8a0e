#include "sdk/adnet/runtime.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/prefs/prefs.h"
#include "sdk/adnet/ad_overlay.h"
#include "sdk/adnet/ad_widgets.h"
#include "sdk/adnet/banner_view.h"
#include "sdk/adnet/consent_overlay.h"
#include "sdk/adnet/full_screen_ad.h"

namespace sdk::adnet {

Runtime::Runtime() : engine_(&engine::Engine::Current()) {
    Reseed();
    consentGiven = engine::Prefs::GetInt(kConsentKey) == 1;
    hook_ = engine_->AddHook(engine::FramePhase::MainThreadQueue, [this] { Tick(); });
}

Runtime::~Runtime() {
    // The engine drops its hooks before its services; the layers' objects went with the scenes.
    overlay_.reset();
    consentForm_.reset();
    banners_.clear();
    queue_.clear();
    timers_.clear();
}

Runtime& Runtime::Get() {
    return engine::Engine::Current().Service<Runtime>();
}

void Runtime::Reseed() {
    rng_.seed(settings.seed);
}

double Runtime::Draw() {
    // 53 random bits: the same sequence with every standard library.
    return static_cast<double>(rng_() >> 11) * (1.0 / 9007199254740992.0);
}

double Runtime::Now() const {
    return engine::Time::UnscaledTime();
}

void Runtime::Enqueue(std::function<void()> action) {
    if (action) queue_.push_back(std::move(action));
}

void Runtime::Schedule(double delaySeconds, std::function<void()> fn) {
    timers_.push_back({Now() + std::max(0.0, delaySeconds), timerSeq_++, engine::Time::FrameCount(),
                       std::move(fn)});
}

LoadOutcome Runtime::NextOutcome(AdFormat format) {
    auto it = scripted_.find(format);
    if (it != scripted_.end() && !it->second.empty()) {
        const LoadOutcome o = it->second.front();
        it->second.pop_front();
        return o;
    }
    return Draw() < settings.fillRate ? LoadOutcome::Fill : LoadOutcome::NoFill;
}

std::optional<ResponseInfo> Runtime::MakeResponse(const std::string& adUnitId) {
    ++responses_;
    if (!settings.responseInfo) return std::nullopt;
    return ResponseInfo{"sim-" + std::to_string(responses_), "AdNetSimulatedAdapter", adUnitId};
}

void Runtime::OpenOverlay(std::unique_ptr<AdOverlay> overlay) {
    overlay_ = std::move(overlay);
    // A full-screen ad sends the application to the background, as a phone's system does: no
    // game frame runs under it, and its layer takes every key, click and touch.
    engine_->HoldInBackground(overlay_ != nullptr);
}

bool Runtime::CloseOverlay() {
    if (!overlay_ || !overlay_->Closable()) return false;
    std::unique_ptr<AdOverlay> closing = std::move(overlay_);
    Record(std::string(FormatName(closing->Ad()->Format())) + ".Close");
    // A shown ad delivers its close whatever happened to its handle meanwhile (destroyed by a
    // new load while on screen): the game clears its showing flags on it.
    Schedule(0, [ad = closing->Ad()] { ad->OnAdFullScreenContentClosed.Emit(); });
    closing.reset();
    engine_->HoldInBackground(false);
    return true;
}

engine::Object& Runtime::BannerLayer() {
    if (engine::Object* layer = bannerLayer_.Get()) return *layer;
    engine::Object& layer = widgets::Layer("AdBanners", AdOverlay::kSortOrder - 100);
    bannerLayer_ = &layer;
    return layer;
}

void Runtime::OpenConsentForm(std::function<void(const FormError*)> dismissed) {
    consentForm_ = std::make_unique<ConsentOverlay>(std::move(dismissed), Now());
}

bool Runtime::AnswerConsentForm(bool consent) {
    if (!consentForm_) return false;
    std::unique_ptr<ConsentOverlay> form = std::move(consentForm_);
    Record(consent ? "ConsentForm.Consent" : "ConsentForm.DoNotConsent");
    consentGiven = true;
    engine::Prefs::SetInt(kConsentKey, 1);
    consentStatus = ConsentStatus::Obtained;
    auto dismissed = form->TakeDismissed();
    form.reset();
    Schedule(0, [dismissed] {
        if (dismissed) dismissed(nullptr);
    });
    return true;
}

void Runtime::Tick() {
    // 1. Actions queued before this frame's turn; those they queue wait for the next frame.
    auto actions = std::move(queue_);
    queue_.clear();
    for (auto& a : actions)
        a();

    // 2. The network's answers that are due, in time order.
    const double now = Now();
    const std::int64_t frame = engine::Time::FrameCount();
    std::vector<Timer> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->frame < frame && it->due <= now + 1e-9) {
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (auto& t : due)
        t.fn();

    // 3. The ad on screen, and the player's part in headless runs.
    if (overlay_) {
        overlay_->Tick(now);
        if (settings.autoClose && overlay_ && overlay_->Closable()) CloseOverlay();
    }
    if (consentForm_ && settings.autoClose &&
        now + 1e-9 >= consentForm_->OpenedAt() + settings.consentFormSeconds) {
        AnswerConsentForm(true);
    }
}

}  // namespace sdk::adnet
