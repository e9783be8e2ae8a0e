#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Object;
}
namespace sdk::drive {
struct VehicleSetup;
}

namespace game {

// The vehicle models of the menu's turntable: the catalogue vehicle of that set and number as the
// player will drive it (the vehicle factory's model), or the factory's plain vehicle when the
// catalogue has no such entry. A model made hidden (shown false) gets its parts and meshes the
// first time it is made active: the menu holds only the vehicles the player has looked at.
engine::Object& BuildShowroomModel(engine::Object* parent, std::string name, int carMode,
                                   int vehicleNo, bool shown = true);

// How much further from the turntable the showroom camera stands for this vehicle: 1 for a
// vehicle up to the size the camera poses were set for, more for a longer, wider or taller one,
// so that it stays whole on the screen at every turn of the turntable.
float ShowroomFramingScale(const sdk::drive::VehicleSetup& setup);

// On the showroom camera, after its animator: moves the camera out from the turntable along
// the line it looks down, by the framing scale of the vehicle on the vehicle page.
class ShowroomFraming : public engine::Component {
  public:
    engine::Vec3 turntableSpot{0};  // the middle of the vehicle's footprint on the turntable
    void LateUpdate() override;

  private:
    engine::Vec3 written_{0};  // the framed place, to tell whether the animator moved us since
    engine::Vec3 pose_{0};     // the unframed place the animator gave
    bool framed_ = false;
};

}  // namespace game
