/*
 * Relays the two messages to the animator as values of "Index".
 */
#include "game/level/controller.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"

namespace game {

void Controller::Start() {
    anim = GetComponent<engine::Animator>();
}

engine::Animator* Controller::Anim() {
    // Looked up again when the reference is dead, so a message arriving before Start still works;
    // without an animator it does nothing.
    if (!anim.Alive()) anim = GetComponent<engine::Animator>();
    return anim.Get();
}

void Controller::AnimateIn() {
    if (engine::Animator* a = Anim()) a->SetInteger("Index", 1);
}

void Controller::AnimateOut() {
    if (engine::Animator* a = Anim()) a->SetInteger("Index", 0);
}

}  // namespace game
