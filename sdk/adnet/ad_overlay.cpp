/*
 * Shows one ad as a layer over the game and runs its countdown from the times the caller passes
 * in. The constructor fixes when the ad ends and when it may be closed, builds the widgets and
 * writes the first text. Tick then compares the time with those two moments and sets the reward
 * and close flags, which stay set once they are. The widgets are looked up through refs and
 * checked before each later use.
 */
#include "sdk/adnet/ad_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "sdk/adnet/ad_widgets.h"
#include "sdk/adnet/full_screen_ad.h"
#include "sdk/adnet/runtime.h"

namespace sdk::adnet {

namespace {
// The close button is dimmed until it may be pressed.
constexpr engine::Color kCloseWaiting{0.9f, 0.9f, 0.9f, 0.3f};
constexpr engine::Color kCloseReady{0.9f, 0.9f, 0.9f, 1};

bool IsRewarded(AdFormat f) {
    return f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial;
}
// There is no default case, so a compiler can warn when a format is added without a headline.
// Banner falls through to the general text.
const char* Headline(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial:
            return "Test interstitial";
        case AdFormat::Rewarded:
            return "Test rewarded video";
        case AdFormat::AppOpen:
            return "Test app-open ad";
        case AdFormat::RewardedInterstitial:
            return "Test rewarded interstitial";
        case AdFormat::Banner:
            break;
    }
    return "Test ad";
}
}  // namespace

// The ad must not be null. The parameter is empty once it has been moved, so rewarded_ reads ad_
// instead, which works because ad_ is declared before it in the class.
AdOverlay::AdOverlay(std::shared_ptr<FullScreenAd> ad, std::function<void(Reward)> onReward,
                     const SimulationSettings& settings, double now)
    : ad_(std::move(ad)),
      onReward_(std::move(onReward)),
      reward_(settings.reward),
      start_(now),
      rewarded_(IsRewarded(ad_->Format())),
      watches_(settings.rewardWatched) {
    duration_ = std::max(0.0, rewarded_ ? settings.rewardedSeconds : settings.fullScreenSeconds);
    // Only a rewarded ad that is not watched may close before its end. With a start of 100, a
    // duration of 30 and a skip time of 5, it closes from 105, and a watched one from 130.
    closableAt_ =
        start_ + (rewarded_ && !watches_ ? std::max(0.0, settings.skipSeconds) : duration_);
    // Build must run first because it sets countdown_, without which ShowCountdown does nothing.
    Build();
    ShowCountdown(now);
}

AdOverlay::~AdOverlay() {
    if (engine::Object* root = root_.Get()) engine::Game().Destroy(*root);
}

engine::Object* AdOverlay::Root() const {
    return root_.Get();
}

void AdOverlay::Build() {
    using namespace widgets;
    engine::Object& root = Layer("AdOverlay", kSortOrder);
    root_ = &root;
    FullPanel(root, "AdBackground", {0.02f, 0.02f, 0.04f, 0.94f});
    Label(root, "AdTitle", {0.5f, 1}, {0, -40}, {600, 50}, "Advertisement", 32);
    engine::Text& count =
        Label(root, "AdCountdown", {0, 1}, {110, -40}, {200, 40}, "", 20, {0.85f, 0.85f, 0.85f, 1});
    countdown_ = &count;

    // The creative itself: pressing it counts as a click on the ad.
    engine::Button& body = PushButton(root, "AdBody", {0.5f, 0.5f}, {0, -10}, {560, 300}, "",
                                      {0.93f, 0.93f, 0.96f, 1});
    body.padFocus = false;  // a pad's A must not open the advertiser by chance: it reaches X only
    Label(body.GetObject(), "AdHeadline", {0.5f, 0.5f}, {0, 40}, {540, 60}, Headline(ad_->Format()),
          30, {0.1f, 0.1f, 0.1f, 1});
    Label(body.GetObject(), "AdUnit", {0.5f, 0.5f}, {0, -40}, {540, 40}, ad_->AdUnitId(), 14,
          {0.35f, 0.35f, 0.35f, 1});
    // The listener holds the ad weakly, so the button does not keep it alive, and a click after
    // the ad has gone does nothing.
    std::weak_ptr<FullScreenAd> weak = ad_;
    body.onClick.AddListener([weak] {
        if (auto ad = weak.lock()) {
            Runtime::Get().Record(std::string(FormatName(ad->Format())) + ".Click");
            ad->RaiseLater([](FullScreenAd& a) { a.OnAdClicked.Emit(); });
        }
    });

    engine::Button& close =
        PushButton(root, "AdClose", {1, 1}, {-50, -40}, {64, 40}, "X", kCloseWaiting);
    close.interactable = false;
    close.onClick.AddListener([] { Runtime::Get().CloseOverlay(); });
    close_ = &close;
}

void AdOverlay::ShowCountdown(double now) {
    engine::Text* text = countdown_.Get();
    if (!text) return;
    const double remaining = std::max(0.0, start_ + duration_ - now);
    // Rounds up, so 4.2 s left shows as 5. The small offset keeps a rounding error just above a
    // whole second from showing one too many.
    const int seconds = static_cast<int>(std::ceil(remaining - 1e-9));
    if (rewarded_) {
        text->text = rewardEarned_ ? "Reward earned"
                     : watches_    ? "Reward in " + std::to_string(seconds) + " s"
                                   : "Skip for no reward";
    } else {
        text->text = closable_ ? "" : "Close in " + std::to_string(seconds) + " s";
    }
}

void AdOverlay::Tick(double now) {
    // The offset lets a time that falls short by a rounding error count as reached.
    if (rewarded_ && watches_ && !rewardEarned_ && now + 1e-9 >= start_ + duration_) {
        // Set before the handler runs, so a Tick made from inside it cannot give the reward twice.
        // It is set even when no handler is called.
        rewardEarned_ = true;
        if (onReward_ && !ad_->IsDestroyed()) onReward_(reward_);
    }
    if (!closable_ && now + 1e-9 >= closableAt_) {
        closable_ = true;
        if (engine::Button* b = close_.Get()) {
            b->interactable = true;
            if (engine::Graphic* g = b->targetGraphic.Get()) g->color = kCloseReady;
        }
    }
    // Comes last so that the text matches the flags set in this same tick.
    ShowCountdown(now);
}

// The remaining time is worked out for now, but the flags are those of the last Tick, so remaining
// can be 0 while closable is still false.
OverlayState AdOverlay::State(double now) const {
    OverlayState s;
    s.format = ad_->Format();
    s.adUnitId = ad_->AdUnitId();
    s.remaining = std::max(0.0, start_ + duration_ - now);
    s.closable = closable_;
    s.rewarded = rewarded_;
    s.rewardEarned = rewardEarned_;
    return s;
}

}  // namespace sdk::adnet
