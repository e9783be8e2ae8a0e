#include "game/play/game_manager.h"

namespace game {

engine::Ref<GameManager> GameManager::instance;

void GameManager::Awake() {
    instance = this;
}

void GameManager::OnCallBackVideo() {
    ++videoRewardsReceived;
}

}  // namespace game
