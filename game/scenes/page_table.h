#pragma once

#include <array>
#include <span>

#include "game/menu/menu_pages.h"

namespace engine {
class Object;
}

namespace game {

class GameManager;

// The page tables of the two scenes: every page and the other parts of each canvas, one row
// each, in the order they are laid out. The scene builds from its table; the menu changes pages
// by its rows; the level's state dump lists the pages marked listed; the layout and pad tests
// open every page the way its row says the player does.
//
// The menu's rows (game/menu/menu_pages.h: MenuPage) are in game/scenes/menu_scene.cpp.
std::span<const MenuPage> MenuScenePages();

// One row of the level's table (game/scenes/ingame_pages.cpp).
struct LevelPage {
    const char* root;  // its root object under the canvas
    engine::Object& (*build)(engine::Object& canvas, GameManager& gm);  // lays it out; the root
    // How the player reaches it: the button `opener` on the page `from` (a row's root); with no
    // opener, it is up when the scene starts (atStart) or the game brings it up.
    const char* from = nullptr;
    const char* opener = nullptr;
    bool atStart = false;
    bool listed = false;  // the state dump's "pages" name it while it is up (GameManager::pages)
    // Its main buttons, under the root, where the pad's focus starts when the page comes up (the
    // one of them that shows).
    std::array<const char*, 3> mainButtons{};
};
std::span<const LevelPage> LevelScenePages();

// Marks a row's main buttons under the root it built (engine::Selectable::padFirst). A path that
// names no button is a fault of the table: it is logged as an error.
void MarkMainButtons(engine::Object& root, const std::array<const char*, 3>& paths);

}  // namespace game
