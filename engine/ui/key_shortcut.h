#pragma once

#include "engine/core/component.h"
#include "engine/input/key.h"

namespace engine {

// Clicks the button on its object when the key goes down, as a press of the pointer would, while
// the button is active and interactable: the desktop's keys for on-screen controls.
class KeyShortcut : public Component {
  public:
    Key key = Key::None;
    void Update() override;
};

}  // namespace engine
