#include "engine/ui/key_shortcut.h"

#include "engine/input/input.h"
#include "engine/ui/button.h"

namespace engine {

void KeyShortcut::Update() {
    if (key == Key::None || !Input::GetKeyDown(key)) return;
    auto* button = GetComponent<Button>();
    if (button && button->IsInteractable()) button->Click();
}

}  // namespace engine
