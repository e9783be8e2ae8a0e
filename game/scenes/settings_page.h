#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace engine {
class Object;
}

namespace game {

class GameManager;
class Menu;
struct Setting;

// The settings page, built alike in both scenes: one row for the controls choice and one for
// each of the player's settings (kSettings, game/progress/game_settings.h), either a button
// that steps to the next choice ("Opt" + id) or a pair of buttons that take the number down and
// up ("Opt" + id + "Less" / "More"), and the close button "OptClose". Every press stores the
// setting and puts it into effect at once.
struct SettingsEntry {
    std::string_view id;
    std::string_view label;
    bool stepper;            // a number, with a less and a more button
    const Setting* setting;  // null: the controls choice
};
std::span<const SettingsEntry> SettingsEntries();

// The page (a full-screen widget "OptionsPage" under parent, left active at full size), its
// close button bound to onClose.
engine::Object& BuildSettingsPage(engine::Object& parent, std::function<void()> onClose);

// The menu scene's page ("Options"): opened from the settings panel's "OptMoreBtn", scaled in
// and out by the menu's OpenPage and ClosePage.
engine::Object& BuildMenuSettingsPage(engine::Object& canvas, Menu& menu);
// The level's page over the pause page: opened by the pause page's "PauseSettingsBtn", closed
// back to it.
engine::Object& BuildPauseSettingsPage(engine::Object& canvas, GameManager& gm);

// The frames-a-second counter in the bottom left corner of a canvas, shown while the setting
// is on.
engine::Object& BuildFpsCounter(engine::Object& canvas);

}  // namespace game
