#include "game/level/dollar_handler.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/level/level_sounds.h"
#include "game/progress/game_data.h"

namespace game {

void DollarHandler::OnTriggerEnter(engine::Collider& other) {
    if (other.GetObject().name != "colBody" || isCollected) return;
    isCollected = true;
    engine::Game().Destroy(GetObject());
    CreateAtMainCamera("CoinSound");
    GameData::SetCoins(GameData::GetCoins() + 10 * GameData::vipBonus());
}

}  // namespace game
