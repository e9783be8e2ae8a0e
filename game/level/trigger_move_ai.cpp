/*
 * Sends "MoveNow" to the listed objects that still exist when a collider with a matching name
 * enters.
 */
#include "game/level/trigger_move_ai.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"

namespace game {

void TriggerMoveAI::OnTriggerEnter(engine::Collider& other) {
    if (other.GetObject().name.find("colBody") == std::string::npos) return;
    for (const auto& ref : objToMove) {
        if (engine::Object* o = ref.Get()) o->SendMessage("MoveNow", {}, false);
    }
}

}  // namespace game
