/*
 * Polls input each update to click a button or rewrite a caption, and finds the button that a back
 * action should press. The two Update methods work only on components of their own object, while
 * PressShown searches the widgets the focus navigator can reach.
 */
#include "engine/ui/key_shortcut.h"

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/text.h"

namespace engine {

void KeyShortcut::Update() {
    const bool keyDown = key != Key::None && Input::GetKeyDown(key);
    const bool padDown = pad != GamepadButton::Count && Input::GetGamepadButtonDown(pad);
    if (!keyDown && !padDown) return;
    auto* button = GetComponent<Button>();
    if (button && button->IsInteractable()) button->Click();
}

void ButtonPrompt::Update() {
    auto* text = GetComponent<Text>();
    if (!text) return;
    const InputDevice device = Input::LastDevice();
    // A finger on the screen: no keys or pad buttons to name.
    static const std::string none;
    const std::string& want = device == InputDevice::Gamepad ? padText
                              : device == InputDevice::Touch ? none
                                                             : keyText;
    if (text->text != want) text->text = want;
}

bool BackButton::PressShown(bool fromPad) {
    // Reachable lists widgets in reading order, so with two marked buttons the upper one wins,
    // then the left one. It leaves out widgets with padFocus off, so a marked button needs
    // padFocus on.
    for (Object* o : FocusNavigator::Get().Reachable()) {
        auto* mark = o->GetComponent<BackButton>();
        auto* button = o->GetComponent<Button>();
        if (!mark || !mark->IsActiveAndEnabled() || (mark->padOnly && !fromPad)) continue;
        if (!button || !button->IsInteractable()) continue;
        button->Click();
        return true;
    }
    return false;
}

}  // namespace engine
