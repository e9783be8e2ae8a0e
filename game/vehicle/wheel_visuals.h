#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
}

namespace game {

// Puts the drawn wheels where the vehicle controller's wheels are (suspension, steering and
// spin) after every frame.
class WheelVisuals : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Object>>
        wheels;  // front left, front right, rear left, rear right

    void LateUpdate() override;
};

}  // namespace game
