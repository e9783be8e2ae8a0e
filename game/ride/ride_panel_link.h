#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
}

namespace game {

// Shows the ride's HUD while the level that holds it is shown: the sliders belong to the canvas,
// the ride to one level of the scene.
class RidePanelLink : public engine::Component {
  public:
    engine::Ref<engine::Object> panel;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
