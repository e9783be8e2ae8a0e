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
    if (auto* ads = AdController::instance.Get()) ads->ShowRewardAd(RewardType::FrontEnd);
}

void Menu::ShowNextRewardVideo() {
    AdController* ads = AdController::instance.Get();
    if (!ads) return;
    StopRoutine(nextVideoWait_);
    // Without an ad manager there is nothing to wait for: the request goes as it is.
    if (ads->RewardAdReady() || !ads->HasAdManager()) {
        ads->ShowRewardAd(RewardType::FrontEnd);
        return;
    }
    // A level's videos show no popup: the refreshed button is all that changes until the next
    // video comes up. The vehicle unlock waits behind the please-wait popup and its retry.
    const bool levelFlow = rewardFor == "Level";
    PopUpManager* popup = PopUpManager::instance.Get();
    if (!levelFlow && popup && !(popup->IsShown() && popup->Layout() == PopUpManager::retry)) {
        popup->SetMessage(PopUpManager::retry, PopUpManager::pleaseWait);
    }
    nextVideoWait_ = StartRoutine(
        WaitForNextRewardVideo(engine::Time::GameTime() + kNextVideoWaitSeconds, levelFlow));
}

bool Menu::StillWantsNextVideo(bool levelFlow) const {
    if (levelFlow) return rewardFor == "Level" && OnPage(MenuPageId::LevelSelection);
    const PopUpManager* popup = PopUpManager::instance.Get();
    return popup && popup->IsShown();
}

engine::Routine Menu::WaitForNextRewardVideo(double giveUpAt, bool levelFlow) {
    // A named awaiter: GCC 12 destroys a temporary one holding a capturing lambda twice.
    const engine::WaitUntil moved{[this, giveUpAt, levelFlow] {
        const AdController* ads = AdController::instance.Get();
        return !(ads && !ads->RewardAdReady() && StillWantsNextVideo(levelFlow) &&
                 engine::Time::GameTime() + engine::kTimeTolerance < giveUpAt);
    }};
    co_await moved;
    AdController* ads = AdController::instance.Get();
    if (ads && ads->RewardAdReady() && StillWantsNextVideo(levelFlow)) {
        ads->ShowRewardAd(RewardType::FrontEnd);
    } else if (StillWantsNextVideo(levelFlow)) {
        engine::Log::Info(
            "Menu: no rewarded video came within " +
            std::to_string(static_cast<int>(kNextVideoWaitSeconds)) + " s; " +
            (levelFlow ? "the level's watch button asks again." : "the popup's retry asks again."));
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
