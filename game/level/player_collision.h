#pragma once

#include "engine/core/component.h"

namespace game {

// On the vehicle: a contact with an "Obstacle" is a crash (the obstacle is stored in the level
// controller and hidden until the player continues); entering a "SavePoint" trigger records the
// save point, once.
class PlayerCollision : public engine::Component {
  public:
    void OnCollisionEnter(engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
