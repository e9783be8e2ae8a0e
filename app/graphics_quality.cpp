/*
 * Maps the player's graphics choice to lite or full lighting; the renderer and the command-line
 * option count only in the default case.
 */
#include "app/graphics_quality.h"

namespace app {

bool LiteLighting(game::GameSettings::Quality quality, bool softwareRenderer,
                  bool fullLightingOption) {
    switch (quality) {
        case game::GameSettings::Quality::Light:
            return true;
        case game::GameSettings::Quality::Full:
            return false;
        default:
            return softwareRenderer && !fullLightingOption;
    }
}

}  // namespace app
