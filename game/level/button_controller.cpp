/*
 * Turns trigger contact into single press and release messages: isStay lets only the first of the
 * repeated stay calls through, and an exit arms it again.
 */
#include "game/level/button_controller.h"

#include "engine/core/engine.h"
#include "game/level/level_sounds.h"

namespace game {

void ButtonController::OnTriggerStay(engine::Collider& /*other*/) {
    if (isStay) return;
    isStay = true;
    Send("AnimateIn", "ButtonIn");
}

void ButtonController::OnTriggerExit(engine::Collider& /*other*/) {
    isStay = false;
    Send("AnimateOut", "ButtonOut");
}

void ButtonController::Send(const char* method, const char* sound) {
    if (engine::Object* target = messageTo.Get()) target->SendMessage(method, {}, true);
    // The previous sound goes first, so press and release sounds don't pile up.
    if (engine::Object* old = soundObj.Get()) engine::Game().Destroy(*old);
    soundObj = CreateResource(sound);
}

}  // namespace game
