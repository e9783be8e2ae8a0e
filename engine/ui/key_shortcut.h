#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/input/gamepad.h"
#include "engine/input/key.h"

namespace engine {

// Clicks the button on its object when the key (or the gamepad button) goes down, as a press of
// the pointer would, while the button is active and interactable: the desktop's keys and the
// pad's buttons for on-screen controls.
class KeyShortcut : public Component {
  public:
    Key key = Key::None;
    GamepadButton pad = GamepadButton::Count;  // Count: none
    void Update() override;
};

// A caption that names what works a control: the key while the keyboard or a pointer was used
// last, the pad's button while a pad was. It writes the Text on its own object.
class ButtonPrompt : public Component {
  public:
    std::string keyText;
    std::string padText;
    void Update() override;
};

}  // namespace engine
