#pragma once

#include <functional>
#include <memory>

#include "engine/core/ref.h"
#include "sdk/adnet/ad_types.h"
#include "sdk/adnet/simulation.h"

namespace engine {
class Object;
class Text;
class Button;
}  // namespace engine

namespace sdk::adnet {

class FullScreenAd;

// The full-screen "Advertisement" layer of one showing ad: a dark screen over the game with a
// countdown and a close button ("AdClose") that becomes clickable when the countdown ends. A
// rewarded format earns its reward at the end of the countdown when the player watches it; a
// player who does not may close it after a short while, without the reward. While it is up the
// application is in the background (the network holds it there).
class AdOverlay {
  public:
    static constexpr int kSortOrder = 1000;

    AdOverlay(std::shared_ptr<FullScreenAd> ad, std::function<void(Reward)> onReward,
              const SimulationSettings& settings, double now);
    ~AdOverlay();  // removes the layer
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    // Runs the countdown to now: the reward when it is earned, the close button when it may be
    // pressed.
    void Tick(double now);
    bool Closable() const { return closable_; }
    OverlayState State(double now) const;
    const std::shared_ptr<FullScreenAd>& Ad() const { return ad_; }
    engine::Object* Root() const;

  private:
    void Build();
    void ShowCountdown(double now);

    std::shared_ptr<FullScreenAd> ad_;
    std::function<void(Reward)> onReward_;
    Reward reward_;
    double start_;
    double duration_;
    double closableAt_;
    bool rewarded_;
    bool watches_;
    bool rewardEarned_ = false;
    bool closable_ = false;
    engine::Ref<engine::Object> root_;
    engine::Ref<engine::Text> countdown_;
    engine::Ref<engine::Button> close_;
};

}  // namespace sdk::adnet
