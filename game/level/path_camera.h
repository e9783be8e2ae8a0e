#pragma once

#include "engine/core/component.h"

namespace game {

// The level's start-up object: when it starts it starts the level (countdown and in-level
// controls) and removes itself.
class PathCamera : public engine::Component {
  public:
    void Start() override;
    void StartGame();

    ENGINE_CALLABLE(PathCamera, StartGame)
};

}  // namespace game
