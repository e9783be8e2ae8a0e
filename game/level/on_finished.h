#pragma once

#include "engine/core/component.h"

namespace game {

// The finish trigger: a collider whose own object is tagged "Player" finishes the level, on
// every entry.
class OnFinished : public engine::Component {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
