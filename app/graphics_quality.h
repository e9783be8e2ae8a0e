#pragma once

#include "game/progress/game_settings.h"

namespace app {

// Whether the window's renderer draws with its lite settings for the player's graphics choice:
// automatic gives them to a software rasteriser (unless --full-lighting), light always, full
// never.
bool LiteLighting(game::GameSettings::Quality quality, bool softwareRenderer,
                  bool fullLightingOption);

}  // namespace app
