#include "game/menu/showroom_models.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "content/vehicle_catalogue.h"
#include "engine/core/object.h"
#include "game/menu/menu.h"
#include "game/progress/game_data.h"
#include "game/vehicle/vehicle_factory.h"

namespace game {

namespace {

void BuildModelOf(engine::Object& car, int carMode, int vehicleNo) {
    const VehicleEntry* entry = VehicleCatalogue::Get().Find(carMode, vehicleNo);
    // Without a catalogue entry (an unreadable catalogue), the factory's plain vehicle.
    BuildVehicleModel(car, entry ? *entry : VehicleEntry{});
}

// Builds its object's vehicle model the first time the object is active.
class ModelWhenShown : public engine::Component {
  public:
    int carMode = 1, vehicleNo = 1;
    void OnEnable() override {
        if (std::exchange(built_, true)) return;
        BuildModelOf(GetObject(), carMode, vehicleNo);
    }

  private:
    bool built_ = false;
};

}  // namespace

engine::Object& BuildShowroomModel(engine::Object* parent, std::string name, int carMode,
                                   int vehicleNo, bool shown) {
    engine::Object& car = engine::Object::Create(std::move(name), parent);
    if (shown) {
        BuildModelOf(car, carMode, vehicleNo);
        return car;
    }
    car.SetActive(false);
    auto& later = car.AddComponent<ModelWhenShown>();
    later.carMode = carMode;
    later.vehicleNo = vehicleNo;
    return car;
}

namespace {
// The footprint's half diagonal and the roof height the camera poses were set for.
constexpr float kFramedReach = 2.25f;
constexpr float kFramedRoof = 2.0f;
}  // namespace

float ShowroomFramingScale(const sdk::drive::VehicleSetup& setup) {
    const engine::Vec3 body = setup.bodySize;
    const float reach = 0.5f * std::sqrt(body.x * body.x + body.z * body.z);
    const float roof = setup.groundClearance + body.y;
    const float scale = std::max({1.0f, reach / kFramedReach, roof / kFramedRoof});
    return std::isfinite(scale) ? std::min(scale, 4.0f) : 1.0f;
}

void ShowroomFraming::LateUpdate() {
    engine::Object& self = GetObject();
    const engine::Vec3 now = self.LocalPosition();
    // The animator writes its pose every frame; anything else keeps the last one.
    if (!framed_ || now != written_) pose_ = now;
    float scale = 1;
    if (const Menu* menu = Menu::instance.Get()) {
        // The main page shows the default car until the vehicle page has been opened.
        const engine::Object* shownDefault = menu->defaultCar.Get();
        const bool isDefault = shownDefault && shownDefault->ActiveSelf();
        const VehicleEntry* v = isDefault
                                    ? VehicleCatalogue::Get().Find(1, 1)
                                    : VehicleCatalogue::Get().Find(GameData::GetCarMode(),
                                                                   menu->GetCurrentPlayerIndex());
        if (v) scale = ShowroomFramingScale(v->setup);
    }
    written_ = turntableSpot + (pose_ - turntableSpot) * scale;
    self.SetLocalPosition(written_);
    framed_ = true;
}

}  // namespace game
