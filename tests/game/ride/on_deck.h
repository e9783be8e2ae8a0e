#pragma once

#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"
#include "game/play/game_manager.h"
#include "game/ride/speed_control.h"
#include "sdk/track/cart.h"

namespace game {

// Puts the player's vehicle at rest in the middle of the player cart's deck, facing along the
// rail, as if it had been driven on and stopped there. False without a ride or a vehicle.
inline bool PutOnDeck(GameManager& gm) {
    SpeedControl* control = SpeedControl::instance.Get();
    sdk::track::Cart* cart = control ? control->cart.Get() : nullptr;
    engine::Object* car = gm.player.Get();
    auto* body = car ? car->GetComponent<engine::Rigidbody>() : nullptr;
    if (!cart || !body) return false;
    const engine::Object& deck = cart->GetObject();
    car->SetPosition(deck.Position() +
                     deck.Rotation() * engine::Vec3(0, cart->settings.deckHeight + 0.1f, 0));
    car->SetRotation(deck.Rotation());
    body->SetVelocity(engine::Vec3(0));
    body->SetAngularVelocity(engine::Vec3(0));
    return true;
}

}  // namespace game
