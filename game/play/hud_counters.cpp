/*
 * Polls two counts and rewrites their text only when the number changes. The remembered number
 * starts at -1, so a zero is written too, and it moves only after a text took it, so a missing
 * text is tried again.
 */
#include "game/play/hud_counters.h"

#include <string>

#include "engine/ui/text.h"
#include "game/level/dollar_handler.h"
#include "game/progress/game_data.h"

namespace game {

void StarCounter::Update() {
    const int stars = GameData::starCollected();
    if (stars == shown_) return;
    if (engine::Text* t = text.Get()) {
        t->text = std::to_string(stars);
        shown_ = stars;
    }
}

void CoinCounter::Update() {
    const int coins = DollarHandler::CoinsThisLevel();
    if (coins == shown_) return;
    if (engine::Text* t = text.Get()) {
        t->text = prefix + std::to_string(coins);
        shown_ = coins;
    }
}

}  // namespace game
