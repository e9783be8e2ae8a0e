/*
 * Counts a star once, then removes the pickup with a sound and a short rumble.
 */
#include "game/level/coin_handler.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "game/level/level_sounds.h"
#include "game/progress/game_data.h"

namespace game {

void CoinHandler::OnTriggerEnter(engine::Collider& other) {
    if (other.GetObject().name != "colBody" || isCollected) return;
    // Set before anything else, so a further entry by the body can't count the star twice.
    isCollected = true;
    ++GameData::starCollected();
    engine::Game().Destroy(GetObject());
    CreateAtMainCamera("StarSound");
    engine::Input::Rumble("star", 0.3f, 0.12);
}

}  // namespace game
