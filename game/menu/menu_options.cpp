// The settings page of the menu ("Options"): opened from the settings panel, back to it.
#include "game/menu/menu.h"
#include "game/menu/menu_pages.h"
#include "game/menu/menu_tweens.h"

namespace game {

void Menu::TweenOptions() {
    EnterPage(MenuPageId::Options);
    if (optionsPanel) tweens::Scale(*optionsPanel, 1, 0.25f, 0);
}

void Menu::DeTweenOptions() {
    if (optionsPanel) tweens::Scale(*optionsPanel, 0, 0.15f, 0);
}

void Menu::OnOptionsOpen() {
    if (InTransition()) return;
    OnClick();
    ChangePage(MenuPageId::Settings, MenuPageId::Options, 0.25f);
}

void Menu::OnOptionsClose() {
    if (InTransition()) return;
    OnClick();
    ChangePage(MenuPageId::Options, MenuPageId::Settings, 0.25f);
}

}  // namespace game
