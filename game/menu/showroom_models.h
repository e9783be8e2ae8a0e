#pragma once

#include <string>

namespace engine {
class Object;
}

namespace game {

// The vehicle models of the menu's turntable: the catalogue vehicle of that set and number as the
// player will drive it (the vehicle factory's model), or the factory's plain vehicle when the
// catalogue has no such entry.
engine::Object& BuildShowroomModel(engine::Object* parent, std::string name, int carMode,
                                   int vehicleNo);

}  // namespace game
