#pragma once

#include <array>

namespace engine {
class Object;
}

namespace game {

class Menu;

// The pages the menu's own operations name; Other: a page that no operation names, which comes
// and goes through OpenPage and ClosePage.
enum class MenuPageId { Menu, Settings, LevelSelection, PlayerSelection, Shop, Other };

// One row of the menu scene's page table (game/scenes/menu_scene.cpp), which the scene builds
// from, in its order, and hands to the menu. A page the menu changes to (one with a name) plays
// the leaving page's out-tweens and calls the next page's in-operation by name after a delay; the
// in-operation puts the page's name in currentPage; the back button applies the page's back
// operation. A page without operations of its own is a panel scaled in (0.25 s) by TweenPage and
// out (0.15 s), opened from the page `from` and closed back to it.
struct MenuPage {
    const char* root;  // its root object under the canvas
    engine::Object& (*build)(engine::Object& canvas, Menu& menu);  // lays it out; the root
    // How the player reaches it: the button `opener` on the page `from` (a row's root); with no
    // opener, it is up when the scene starts (atStart) or the game brings it up.
    const char* from = nullptr;
    const char* opener = nullptr;
    bool atStart = false;
    // A page the menu changes to; a row without a name is an overlay that shows by itself.
    const char* name = nullptr;  // the text of currentPage while it is on screen
    MenuPageId id = MenuPageId::Other;
    const char* in = nullptr;  // its in-operation (Tween...), callable by name; null: TweenPage
    void (Menu::*out)() = nullptr;   // its out-tweens (DeTween...); null: scaled out
    void (Menu::*back)() = nullptr;  // what the back button does on it; null: nothing, or
                                     // ClosePage for a page without an in-operation
    float fromStore =
        0;  // delay of `in` when the store closes back to it; 0: it is not returned to
    // Its main buttons, under the root, where the pad's focus starts when the page comes up: the
    // one of them that shows (a page may show one of a few, as the popup one of its layouts).
    std::array<const char*, 3> mainButtons{};
};

}  // namespace game
