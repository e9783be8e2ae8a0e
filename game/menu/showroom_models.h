#pragma once

#include <string>

namespace engine {
class Object;
}

namespace game {

// Stand-in vehicle models for the menu's turntable, built from the renderer's primitives: a
// rally truck (car mode 1) or a rounded retro car (car mode 2), coloured by vehicle number.
engine::Object& BuildShowroomModel(engine::Object* parent, std::string name, int carMode,
                                   int vehicleNo);

}  // namespace game
