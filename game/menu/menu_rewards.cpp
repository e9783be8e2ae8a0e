// Menu: the handler of rewarded videos watched in the menu, by the pending reward kind.
#include "engine/core/math.h"
#include "game/ads/ad_controller.h"
#include "game/menu/menu.h"
#include "game/popup/pop_up_manager.h"
#include "game/progress/game_data.h"

namespace game {

void Menu::OnCallBackVideo() {
    ++videoRewardsReceived;
    if (rewardFor == "DCoins") {
        GameData::AddCoins(1000);
        currentDoubleCoins = engine::SaturatingAdd(currentDoubleCoins, currentDoubleCoins);
    } else if (rewardFor == "Coins") {
        currentDoubleCoins = 1000;
        GameData::AddCoins(500);
    } else if (rewardFor == "Level") {
        OnLevelVideoWatched();
        return;
    } else if (rewardFor == "Car") {
        OnCarVideoWatched();
        return;
    } else {
        return;
    }
    // The coin rewards keep rewardFor: a further video repeats the same reward.
    if (auto* popup = PopUpManager::instance.Get()) {
        popup->SetMessage(PopUpManager::yesNo, PopUpManager::GetCoins_Succ);
    }
    Invoke("UpdateCurrency", 0.8f);
}

void Menu::ShowRewardVideo() {
    if (auto* ads = AdController::instance.Get()) ads->ShowRewardAd(1);
}

void Menu::OnWatchForDouble() {
    OnClick();
    rewardFor = "DCoins";
}

void Menu::OnWatchToGetCoins() {
    OnClick();
    rewardFor = "Coins";
}

}  // namespace game
