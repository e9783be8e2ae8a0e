#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class LevelController;

// On the vehicle: any contact with an object tagged "Obstacle", however light, is a crash.
class HitDetector : public engine::Component {
  public:
    engine::Ref<LevelController> GameM;

    void Start() override;
    void OnCollisionEnter(engine::Collision& collision) override;
};

}  // namespace game
