#include "game/ads/call_backs_controller.h"

#include "engine/core/engine.h"
#include "game/ads/ad_controller.h"

namespace game {

engine::Ref<CallBacksController> CallBacksController::instance;
engine::Signal<> CallBacksController::levelReward;
engine::Signal<> CallBacksController::menuReward;

void CallBacksController::Start() {
    instance = this;
    // The router and the ad manager share an object that outlives every scene load.
    engine::Game().DontDestroyOnLoad(GetObject());
}

void CallBacksController::CallBackVideoWatched() {
    const AdController* facade = AdController::instance.Get();
    if (!facade) return;
    switch (facade->rewardType) {
        case RewardType::InLevel:
            levelReward.Emit();
            break;
        case RewardType::FrontEnd:
            // Only one of the two lives at a time: the reward reaches the scene that is loaded.
            levelReward.Emit();
            menuReward.Emit();
            break;
        default:  // none requested yet, or an unknown code: nothing
            break;
    }
}

}  // namespace game
