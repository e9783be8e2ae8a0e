#pragma once

#include <span>
#include <string_view>

namespace game {

class Menu;

enum class MenuPageId { Menu, Settings, LevelSelection, PlayerSelection, Shop, Options };

// One page of the menu. A page change plays the leaving page's out-tweens and calls the next
// page's in-operation by name after a delay; the in-operation puts the page's name in
// currentPage. The back button applies the page's back operation.
struct MenuPage {
    MenuPageId id;
    const char* name;      // the text of currentPage while the page is on screen
    const char* in;        // its in-operation (Tween...), callable by name
    void (Menu::*out)();   // its out-tweens (DeTween...)
    void (Menu::*back)();  // what the back button does on it; null: nothing
    float fromStore;  // delay of `in` when the store closes back to it; 0: it is not returned to
};

// The pages, in one table (menu_pages.cpp).
std::span<const MenuPage> MenuPages();
const MenuPage& PageOf(MenuPageId id);
// The page of that name; null for any other text.
const MenuPage* FindMenuPage(std::string_view name);

}  // namespace game
