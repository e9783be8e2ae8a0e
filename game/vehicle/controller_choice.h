#pragma once

#include <optional>
#include <string_view>

#include "sdk/drive/drive_settings.h"

namespace game {

// The player's choice of controls: the touch panel (the vehicle package's mobile controller
// type) or the keyboard and gamepad. It is stored under a key of the game's own, apart from the
// save format's keys. A run may fix it (the command line, scripted runs); otherwise the stored
// choice holds, and without one the touch panel is chosen when the machine has a touch screen.
class ControllerChoice {
  public:
    static constexpr std::string_view kKey = "tp.ControllerType";

    // Turns the choice on for this run (the game's own runs; tests leave the package's setting
    // alone) or off again.
    static void Activate(bool on = true);
    // Sets the package's controller type from the run's choice, the stored one or the default;
    // nothing while the choice is off.
    static void Apply();
    // The player's choice: stored, kept for the run and applied.
    static void Choose(sdk::drive::ControllerType type);
    // The other type (the "Controls" button).
    static void Toggle();
    // Fixes the type for this run (until the player chooses); nullopt lets the stored one rule.
    static void SetRunChoice(std::optional<sdk::drive::ControllerType> type);
    static sdk::drive::ControllerType Current();

    // "touch" or "keyboard"; and back (nullopt for any other text).
    static std::string_view Name(sdk::drive::ControllerType type);
    static std::optional<sdk::drive::ControllerType> FromName(std::string_view name);
    // The caption of the "Controls" button for the current type.
    static const char* Caption();
};

}  // namespace game
