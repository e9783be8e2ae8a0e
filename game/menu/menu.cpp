#include "game/menu/menu.h"

namespace game {

engine::Ref<Menu> Menu::instance;

void Menu::Awake() {
    instance = this;
}

void Menu::OnCallBackVideo() {
    ++videoRewardsReceived;
}

}  // namespace game
