// The gamepad in a level: while the vehicle is driven the pad drives it (the keyboard controls
// read its sticks and triggers) and the focus rests; on every page the focus works the buttons.
#include "engine/core/object.h"
#include "engine/ui/focus_navigator.h"
#include "game/play/game_manager.h"

namespace game {

bool GameManager::Driving() const {
    if (isPageThere) return false;
    if (pausePanel && pausePanel->ActiveInHierarchy()) return false;
    const engine::Object* crash = saveMeCrash.Get();
    return !(crash && crash->ActiveInHierarchy() && crash->LocalScale().x > 0.01f);
}

void GameManager::UpdatePad() {
    engine::FocusNavigator::Get().suspended = Driving();
}

}  // namespace game
