#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {
class Object;
class Button;
}  // namespace engine

namespace game {

// The "Controls" button of the menu's settings page and of the pause page: it shows the chosen
// controls ("CONTROLS: TOUCH" or "CONTROLS: KEYS") and switches between the touch panel and the
// keyboard and gamepad; a driving panel that is up follows at once.
engine::Button& BuildControlsChoice(engine::Object& parent, std::string name, engine::Vec2 pos,
                                    engine::Vec2 size);

}  // namespace game
