#include "game/ads/call_backs_controller.h"

#include "engine/core/engine.h"
#include "game/ads/ad_controller.h"

namespace game {

engine::Ref<CallBacksController> CallBacksController::instance;
std::array<CallBacksController::Handler, static_cast<int>(CallBacksController::RewardSlot::Count)>
    CallBacksController::handlers_;

namespace {

constexpr int kTypeBits = 32;

bool HasType(unsigned types, int rewardType) {
    return rewardType >= 0 && rewardType < kTypeBits && (types >> rewardType & 1u) != 0;
}

}  // namespace

void CallBacksController::Start() {
    instance = this;
    // The router and the ad manager share an object that outlives every scene load.
    engine::Game().DontDestroyOnLoad(GetObject());
}

void CallBacksController::CallBackVideoWatched() {
    AdController* facade = AdController::instance.Get();
    if (!facade) return;
    const int type = facade->rewardType;
    for (const Handler& h : handlers_) {
        // A handler may replace or clear slots; the owner is checked when its turn comes.
        if (h.owner.Alive() && HasType(h.rewardTypes, type) && h.call) {
            const std::function<void()> call = h.call;
            call();
        }
    }
}

void CallBacksController::SetRewardHandler(RewardSlot slot, engine::Component& owner,
                                           std::initializer_list<int> rewardTypes,
                                           std::function<void()> handler) {
    Handler& h = handlers_[static_cast<int>(slot)];
    h.owner = &owner;
    h.rewardTypes = 0;
    for (int t : rewardTypes) {
        if (t >= 0 && t < kTypeBits) h.rewardTypes |= 1u << t;
    }
    h.call = std::move(handler);
}

void CallBacksController::ClearRewardHandler(RewardSlot slot, const engine::Component& owner) {
    Handler& h = handlers_[static_cast<int>(slot)];
    // The owner counts as dead while it is being destroyed: compare what the slot points at.
    const auto held = h.owner.Weak().lock();
    if (held && held.get() != &owner) return;
    h = Handler{};
}

}  // namespace game
