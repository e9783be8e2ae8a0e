#pragma once

namespace app {

// The player's settings in the state dump: the "settings" section, every row of the settings
// table (game/progress/game_settings.h) by its key's last part with the value it reads as now.
void RegisterSettingsSubsystem();

}  // namespace app
