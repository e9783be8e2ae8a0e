/*
 * Pays out a coin pickup once, guarded by isCollected, and adds the same amount to the stored
 * coins and to the level's running total.
 */
#include "game/level/dollar_handler.h"

#include <climits>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "game/level/level_sounds.h"
#include "game/progress/game_data.h"

namespace game {

void DollarHandler::OnTriggerEnter(engine::Collider& other) {
    if (other.GetObject().name != "colBody" || isCollected) return;
    isCollected = true;
    engine::Game().Destroy(GetObject());
    CreateAtMainCamera("CoinSound");
    engine::Input::Rumble("coin", 0.2f, 0.08);
    // A vipBonus of 2 makes the pickup worth 20.
    const int earned = 10 * GameData::vipBonus();
    GameData::AddCoins(earned);
    int& total = CoinsThisLevel();
    // The total stops at the integer limit instead of overflowing.
    total = engine::SaturatingAdd(total, earned);
}

int& DollarHandler::CoinsThisLevel() {
    static int coins = 0;
    return coins;
}

}  // namespace game
