// Menu: the handler of rewarded videos watched in the menu, by the pending reward kind, and the
// wait for the next video of a multi-video unlock.
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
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

void Menu::ShowNextRewardVideo() {
    AdController* ads = AdController::instance.Get();
    if (!ads) return;
    StopRoutine(nextVideoWait_);
    // Without an ad manager there is nothing to wait for: the request goes as it is.
    if (ads->RewardAdReady() || !ads->HasAdManager()) {
        ads->ShowRewardAd(1);
        return;
    }
    PopUpManager* popup = PopUpManager::instance.Get();
    if (popup && !(popup->IsShown() && popup->Layout() == PopUpManager::retry)) {
        popup->SetMessage(PopUpManager::retry, PopUpManager::pleaseWait);
    }
    nextVideoWait_ =
        StartRoutine(WaitForNextRewardVideo(engine::Time::GameTime() + kNextVideoWaitSeconds));
}

engine::Routine Menu::WaitForNextRewardVideo(double giveUpAt) {
    const auto waiting = [giveUpAt] {
        const AdController* ads = AdController::instance.Get();
        const PopUpManager* popup = PopUpManager::instance.Get();
        return ads && !ads->RewardAdReady() && popup && popup->IsShown() &&
               engine::Time::GameTime() + engine::kTimeTolerance < giveUpAt;
    };
    co_await engine::WaitUntil{[waiting] { return !waiting(); }};
    AdController* ads = AdController::instance.Get();
    const PopUpManager* popup = PopUpManager::instance.Get();
    if (ads && ads->RewardAdReady() && popup && popup->IsShown()) {
        ads->ShowRewardAd(1);
    } else if (popup && popup->IsShown()) {
        engine::Log::Info("Menu: no rewarded video came within " +
                          std::to_string(static_cast<int>(kNextVideoWaitSeconds)) +
                          " s; the popup's retry asks again.");
    }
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
