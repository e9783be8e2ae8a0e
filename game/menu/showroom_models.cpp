#include "game/menu/showroom_models.h"

#include "content/vehicle_catalogue.h"
#include "engine/core/object.h"
#include "game/vehicle/vehicle_factory.h"

namespace game {

engine::Object& BuildShowroomModel(engine::Object* parent, std::string name, int carMode,
                                   int vehicleNo) {
    engine::Object& car = engine::Object::Create(std::move(name), parent);
    const VehicleEntry* entry = VehicleCatalogue::Get().Find(carMode, vehicleNo);
    // Without a catalogue entry (an unreadable catalogue), the factory's plain vehicle.
    BuildVehicleModel(car, entry ? *entry : VehicleEntry{});
    return car;
}

}  // namespace game
