#pragma once

#include "engine/core/component.h"

namespace game {

// Removes its object two seconds (game time) after the object is created.
class DestroyInSec : public engine::Component {
  public:
    void Awake() override;
};

}  // namespace game
