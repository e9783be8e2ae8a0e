#pragma once

#include "engine/core/component.h"

namespace game {

// A star pickup: the vehicle's body collider ("colBody", exactly) takes it for one more
// collected star.
class CoinHandler : public engine::Component {
  public:
    bool isCollected = false;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
