/*
 * Polls the run's star and coin totals each frame and rewrites the HUD texts only when a total
 * differs from the one last shown, which starts at -1 so that a total of 0 is drawn too.
 */
#include "game/play/hud_counters.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "game/level/coin_handler.h"
#include "game/level/dollar_handler.h"
#include "game/progress/game_data.h"

namespace game {

std::string StarCounter::ToFindText(int left) {
    if (left <= 0) return "all found!";
    return std::to_string(left) + " more to find";
}

int StarCounter::LeftOnCourse() {
    int left = 0;
    for (const CoinHandler* star : engine::Game().FindObjectsOfType<CoinHandler>()) {
        if (!star->isCollected) ++left;
    }
    return left;
}

// The stars on the course change only with the count (a pickup), so both are shown afresh then.
void StarCounter::Update() {
    const int stars = GameData::starCollected();
    if (stars == shown_) return;
    if (engine::Text* t = text.Get()) t->text = std::to_string(stars);
    if (engine::Text* t = toFind.Get()) t->text = ToFindText(LeftOnCourse());
    shown_ = stars;
}

void CoinCounter::Update() {
    const int coins = DollarHandler::CoinsThisLevel();
    if (coins == shown_) return;
    // The count is marked as shown only once a text has taken it, so a label that is assigned
    // later still gets the current number.
    if (engine::Text* t = text.Get()) {
        t->text = prefix + std::to_string(coins);
        shown_ = coins;
    }
}

}  // namespace game
