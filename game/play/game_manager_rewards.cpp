// Rewarded-video rewards of the level scene and the minutes reward that may follow a
// completed level.
#include "engine/core/engine.h"
#include "engine/tween/tween.h"
#include "engine/ui/selectable.h"
#include "game/ads/ad_controller.h"
#include "game/play/game_manager.h"
#include "game/progress/game_data.h"

namespace game {

void GameManager::OnCallBackVideo() {
    ++videoRewardsReceived;
    // Four independent tests, each on rewardFor as the previous one left it.
    if (rewardFor == "Coins") GameData::AddCoins(500);
    if (rewardFor == "Time") ContinueAfterTimeUp();
    if (rewardFor == "SavePlayer") {
        rewardFor.clear();
        OnSaveMeCallBackContinue();
    }
    if (rewardFor == "XCoins") {
        rewardFor.clear();
        EndMinutesOffer();
        GameData::AddCoins(1000 * static_cast<std::int64_t>(GameData::vipBonus()));
        StartRoutine(AnimateCoins());
    }
}

void GameManager::OnClaim10Min() {
    // One claim, one reward: the panel stays up through the coin shower, and a second press
    // there would pay again.
    if (minutesClaimed_) return;
    EndMinutesOffer();
    GameData::AddCoins(250 * static_cast<std::int64_t>(GameData::vipBonus()));
    StartRoutine(AnimateCoins());
}

void GameManager::OnWatchToGetCoins() {
    rewardFor = "Coins";
    if (AdController* ads = AdController::instance.Get()) ads->ShowRewardAd(RewardType::InLevel);
}

void GameManager::XCoinsClaim() {
    if (minutesClaimed_) return;
    rewardFor = "XCoins";
    if (AdController* ads = AdController::instance.Get()) ads->ShowRewardAd(RewardType::InLevel);
}

void GameManager::EndMinutesOffer() {
    minutesClaimed_ = true;
    if (engine::Object* minutes = minutesRewards.Get()) {
        for (auto* control : minutes->GetComponentsInChildren<engine::Selectable>(true))
            control->interactable = false;
    }
}

engine::Routine GameManager::AnimateCoins() {
    if (engine::Object* shower = coinsAnimationPack.Get()) shower->SetActive(true);
    co_await engine::WaitSeconds{1};
    if (engine::Object* minutes = minutesRewards.Get()) {
        engine::TweenOptions o;
        o.time = 0.5f;
        o.delay = 0.25f;
        o.easing = "linear";
        engine::ScaleXY(*minutes, {0, 0}, o);
    }
    CheckForLuckyPanelElseLoadMenu();
}

void GameManager::CheckForLuckyPanelElseLoadMenu() {
    // The lucky boxes need their panel in the scene; without it the player goes on to the menu.
    if (!canShowLuckyPanel || !luckyPanel.Alive()) {
        StartRoutine(LoadMenu());
        return;
    }
    SwipeTheLuckyBoxes();
    if (engine::Object* panel = luckyPanel.Get()) {
        engine::TweenOptions o;
        o.time = 1;
        o.easing = "bounce";
        engine::MoveLocalX(*panel, 0, o);
    }
}

}  // namespace game
