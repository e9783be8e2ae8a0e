#pragma once

#include "engine/core/component.h"

namespace game {

// Turns its object about the vertical and bobs it gently: pickups that catch the eye. Drawing
// only; it holds while the game is paused.
class Spinner : public engine::Component {
  public:
    float degreesPerSecond = 90;
    float bobHeight = 0.15f;
    float bobPeriod = 1.6f;

    void Start() override;
    void Update() override;

  private:
    float baseY_ = 0;
    float time_ = 0;
};

}  // namespace game
