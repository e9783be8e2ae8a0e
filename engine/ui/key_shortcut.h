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

// A caption that names what works a control: the key while the keyboard or the mouse was used
// last, the pad's button while a pad was, nothing while a finger was. It writes the Text on its
// own object.
class ButtonPrompt : public Component {
  public:
    std::string keyText;
    std::string padText;
    void Update() override;
};

// Marks a page's back or close button. The back action presses it, before anything else it
// does, while it is a button a pointer could press now: shown, interactable and on top (so a
// popup's close button wins over the page's under it).
class BackButton : public Component {
  public:
    bool padOnly = false;  // pressed by the pad's B, not by the back key

    // Clicks the first marked button that can be pressed now (by the pad's B when fromPad);
    // false when there is none.
    static bool PressShown(bool fromPad);
};

}  // namespace engine
