#include "game/ads/call_backs_controller.h"

#include "engine/core/engine.h"
#include "game/ads/ad_controller.h"
#include "game/menu/menu.h"
#include "game/play/game_manager.h"

namespace game {

engine::Ref<CallBacksController> CallBacksController::instance;

void CallBacksController::Start() {
    instance = this;
    // The router and the ad manager share an object that outlives every scene load.
    engine::Game().DontDestroyOnLoad(GetObject());
}

void CallBacksController::CallBackVideoWatched() {
    AdController* facade = AdController::instance.Get();
    if (!facade) return;
    switch (facade->rewardType) {
        case 2:
            if (GameManager* gm = GameManager::instance.Get()) gm->OnCallBackVideo();
            break;
        case 1:
            if (GameManager* gm = GameManager::instance.Get()) gm->OnCallBackVideo();
            if (Menu* menu = Menu::instance.Get()) menu->OnCallBackVideo();
            break;
        default:
            break;
    }
}

}  // namespace game
