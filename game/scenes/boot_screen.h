#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
class Image;
}  // namespace engine

namespace game {

// Fills the boot screen's progress bar over the boot's three seconds (the facade loads the menu
// then) and drives the little car along it.
class BootProgress : public engine::Component {
  public:
    engine::Ref<engine::Image> bar;
    engine::Ref<engine::Object> car;
    float seconds = 3;
    float trackWidth = 1000;  // canvas units the car drives along

    float Progress() const;
    void Update() override;

  private:
    float elapsed_ = 0;
};

// The boot screen: the game's title bouncing in, and the car on its progress bar.
void BuildBootScreen();

}  // namespace game
