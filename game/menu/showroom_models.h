#pragma once

#include <string>

namespace engine {
class Object;
}

namespace game {

// The vehicle models of the menu's turntable, built from the renderer's primitives: the catalogue
// vehicle of that set and number in its colours and proportions, or, without a catalogue entry,
// a stand-in rally truck (car mode 1) or rounded retro car (car mode 2).
engine::Object& BuildShowroomModel(engine::Object* parent, std::string name, int carMode,
                                   int vehicleNo);

}  // namespace game
