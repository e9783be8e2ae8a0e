/*
 * Schedules its object's removal once, in Awake, with no per-frame work.
 */
#include "game/level/destroy_in_sec.h"

#include "engine/core/engine.h"

namespace game {

void DestroyInSec::Awake() {
    engine::Game().Destroy(GetObject(), 2);
}

}  // namespace game
