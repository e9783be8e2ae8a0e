// The showcase: every vehicle of the catalogue side by side on one floor under a camera that
// sees them all, and a coin and a star, for looking the models over in one picture
// (`load-scene Showcase`, then `screenshot`).
#include <algorithm>
#include <string>

#include "content/vehicle_catalogue.h"
#include "engine/core/camera.h"
#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "game/kit/pickup_models.h"
#include "game/scenes/scenes.h"
#include "game/vehicle/vehicle_factory.h"

namespace game {
namespace {

using engine::Object;
using engine::Vec3;

constexpr int kColumns = 5;
constexpr float kSpacing = 9.0f;  // metres between neighbours, room for the longest truck

}  // namespace

void BuildShowcaseScene() {
    const VehicleCatalogue& catalogue = VehicleCatalogue::Get();
    std::vector<const VehicleEntry*> all;
    for (const VehicleEntry& v : catalogue.Rally())
        all.push_back(&v);
    for (const VehicleEntry& v : catalogue.Retro())
        all.push_back(&v);
    const int rows = std::max(1, (static_cast<int>(all.size()) + kColumns - 1) / kColumns);

    Object& ground = Object::Create("Ground");
    auto& floor = ground.AddComponent<engine::MeshRenderer>();
    floor.primitive = engine::Primitive::Plane;
    floor.size = {200, 1, 200};
    floor.color = {0.86f, 0.86f, 0.88f, 1};
    floor.secondColor = {0.62f, 0.62f, 0.66f, 1};
    floor.pattern = engine::Pattern::Tiles;
    floor.patternScale = 3;

    // In reading order: the rally set, then the retro set, each row left to right, each vehicle
    // turned to show its front and its left side.
    for (std::size_t i = 0; i < all.size(); ++i) {
        const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        Object& spot = Object::Create("Showcase " + all[i]->name);
        spot.SetLocalPosition(
            {(static_cast<float>(col) - (kColumns - 1) * 0.5f) * kSpacing, 0,
             (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * kSpacing});
        spot.SetLocalEulerAngles({0, 215, 0});
        BuildVehicleModel(spot, *all[i]);
    }

    // A coin and a star in front of the first row.
    const float front = (static_cast<float>(rows) * 0.5f) * kSpacing;
    for (int part : {kit::kCoinPart, kit::kStarPart}) {
        Object& pickup = Object::Create(part == kit::kCoinPart ? "Showcase Coin" : "Showcase Star");
        pickup.SetLocalPosition({(part == kit::kCoinPart ? -1.2f : 1.2f), 1.2f, -front});
        pickup.SetLocalEulerAngles({0, 20, 0});
        kit::DrawPickup(pickup, part);
    }

    Object& cam = Object::Create("ShowcaseCamera");
    cam.tag = "MainCamera";
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.mainCamera = true;
    camera.fieldOfView = 24;
    const float depth = static_cast<float>(rows) * kSpacing;
    cam.SetLocalPosition({0, depth * 1.55f, -depth * 1.75f});
    cam.SetLocalEulerAngles({41, 0, 0});
}

}  // namespace game
