#pragma once

#include "engine/core/math.h"

namespace engine {
class Object;
}

namespace game {

// The controls card of a loading page (game::LoadingControls): the controls in use, shown while a
// level loads, before its countdown runs.
void BuildControlsCard(engine::Object& page, engine::Vec2 at);

}  // namespace game
