/*
 * Holds the one table that ties each page's id and name to its operations. Menu reaches a row by
 * id when it knows the page, and by name when it only has the text of currentPage or lastPage. The
 * rows are static constants, so the references and pointers handed out stay valid.
 */
#include "game/menu/menu_pages.h"

#include "game/menu/menu.h"

namespace game {
namespace {

// In the order of MenuPageId.
constexpr MenuPage kPages[] = {
    {MenuPageId::Menu, "Menu", "TweenMenu", &Menu::DeTweenMenu, nullptr, 0.25f},
    {MenuPageId::Settings, "Settings", "TweenSettings", &Menu::DeTweenSettings,
     &Menu::OnSettingsClose, 0.25f},
    {MenuPageId::LevelSelection, "LevelSelection", "TweenLevelSelection",
     &Menu::DeTweenLevelSelection, &Menu::OnLevelSeletionClose, 0.3f},
    {MenuPageId::PlayerSelection, "PlayerSelection", "TweenPlayerSelection",
     &Menu::DeTweenPlayerSelection, &Menu::OnPlayerSelectionClose, 0.3f},
    {MenuPageId::Shop, "Shop", "TweenStore", &Menu::DeTweenStore, &Menu::OnShopClose, 0},
    // The player's settings, opened from the settings panel and closed back to it.
    {MenuPageId::Options, "Options", "TweenOptions", &Menu::DeTweenOptions, &Menu::OnOptionsClose,
     0},
};

// PageOf uses the id as an index, so a row out of place would return another page's operations;
// this stops the build instead.
constexpr bool InIdOrder() {
    for (std::size_t i = 0; i < std::size(kPages); ++i)
        if (kPages[i].id != static_cast<MenuPageId>(i)) return false;
    return true;
}
static_assert(InIdOrder(), "the pages are listed in the order of MenuPageId");

}  // namespace

std::span<const MenuPage> MenuPages() {
    return kPages;
}

const MenuPage& PageOf(MenuPageId id) {
    return kPages[static_cast<std::size_t>(id)];
}

const MenuPage* FindMenuPage(std::string_view name) {
    for (const MenuPage& p : kPages)
        if (name == p.name) return &p;
    return nullptr;
}

}  // namespace game
