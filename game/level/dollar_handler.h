#pragma once

#include "engine/core/component.h"

namespace game {

// A coin pickup: the vehicle's body collider ("colBody", exactly) takes it for 10 coins times
// the coin multiplier, stored at once.
class DollarHandler : public engine::Component {
  public:
    bool isCollected = false;

    void OnTriggerEnter(engine::Collider& other) override;

    // The coins picked up since the level started (after any multiplier); the level start sets
    // it back to 0.
    static int& CoinsThisLevel();
};

}  // namespace game
