/*
 * Assembles vehicles as trees of objects under a root. The template makes a new root on each call,
 * sets up its controller, then adds the parking boxes, the game components, the drawn model and
 * the beam. The drawn model is a step of its own, so it can also be built under a root that has no
 * controller. Wheels and beam are reached afterwards in different ways: the wheels through the
 * list filled while building, the beam by its object's name.
 */
#include "game/vehicle/vehicle_factory.h"

#include <memory>

#include "content/vehicle_catalogue.h"
#include "engine/core/object.h"
#include "engine/physics/colliders.h"
#include "engine/render/light_source.h"
#include "engine/render/mesh_renderer.h"
#include "game/kit/model_parts.h"
#include "game/level/player_collision.h"
#include "game/level/shed_debris.h"
#include "game/vehicle/vehicle_model.h"
#include "game/vehicle/wheel_visuals.h"
#include "sdk/drive/vehicle_controller.h"

namespace game {
namespace {

using engine::Object;
using engine::Vec3;

// The drawn body ("Look"): one painted mesh with everything fixed to the body.
void BuildLook(Object& root, const VehicleMeshes& meshes) {
    Object& look = Object::Create("Look", &root);
    auto& r = look.AddComponent<engine::MeshRenderer>();
    r.SetModel(meshes.body);
    r.glossiness = kit::kPaintGloss;
}

// Four drawn wheels sharing one mesh, handed to whoever turns them (if any). The mesh's show
// face is at +x: the left wheels carry it turned about, facing out as well.
void BuildWheels(Object& root, const VehicleEntry& v, const VehicleMeshes& meshes,
                 std::vector<engine::Ref<Object>>* wheels) {
    const sdk::drive::VehicleSetup& s = v.setup;
    const char* names[] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2;
        const bool left = i % 2 == 0;
        Object& wheel = Object::Create(names[i], &root);
        // The height is the wheel's radius, so the tyre's lowest point sits at the root's y 0.
        // With a track of 1.6 and a wheelbase of 2.6, the front left wheel is at x -0.8, z 1.3 and
        // the rear right at x 0.8, z -1.3.
        wheel.SetLocalPosition({(left ? -0.5f : 0.5f) * s.trackWidth, s.wheelRadius,
                                (front ? 0.5f : -0.5f) * s.wheelbase});
        // The mesh sits on a child so that the left side's half turn stays apart from the wheel's
        // own rotation, which is left free for whatever turns it.
        Object& tyre = Object::Create("Tyre", &wheel);
        if (left) tyre.SetLocalEulerAngles({0, 180, 0});
        tyre.AddComponent<engine::MeshRenderer>().SetModel(meshes.wheel);
        if (wheels) wheels->emplace_back(&wheel);
    }
}

void AddParkCollider(Object& root, const char* name, float z, float y) {
    Object& o = Object::Create(name, &root);
    o.SetLocalPosition({0, y, z});
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.size = Vec3(0.3f);
    box.isTrigger = true;
}

// The headlamps' beam: a spot light at the middle of the nose, tipped a little down, off until
// the level lights it (SetHeadlights).
void AddHeadlights(Object& root, const sdk::drive::VehicleSetup& s) {
    Object& o = Object::Create(kHeadlightsName, &root);
    // With 0.2 of clearance and a body 1.4 high, the lamp is at 0.2 + 0.63 = 0.83.
    o.SetLocalPosition({0, s.groundClearance + s.bodySize.y * 0.45f, s.bodySize.z * 0.5f});
    o.SetLocalEulerAngles({9, 0, 0});
    auto& beam = o.AddComponent<engine::LightSource>();
    beam.color = {1, 0.95f, 0.82f, 1};
    beam.intensity = 2.6f;
    beam.range = 34;
    beam.spotAngle = 64;
    beam.SetEnabled(false);
}

}  // namespace

void BuildVehicleModel(Object& root, const VehicleEntry& entry,
                       std::vector<engine::Ref<Object>>* wheels) {
    // The reference keeps the returned pair alive to the end of this function; the mesh cache
    // holds only weak pointers, so the pair must last until the renderers have their models.
    const VehicleMeshes& meshes = VehicleModelMeshes(entry);
    BuildLook(root, meshes);
    BuildWheels(root, entry, meshes, wheels);
}

engine::Template MakeVehicleTemplate(const VehicleEntry& entry) {
    // The template may be called long after the caller's entry is gone, so it owns a copy, shared
    // by all copies of the template.
    auto v = std::make_shared<const VehicleEntry>(entry);
    return [v]() -> Object& {
        const sdk::drive::VehicleSetup& s = v->setup;
        Object& root = Object::Create(kPlayerVehicleName);
        root.tag = "Player";
        Object& col = Object::Create("colBody", &root);
        col.tag = "Player";
        auto& controller = root.AddComponent<sdk::drive::VehicleController>();
        controller.ApplySetup(s);
        const float midY = s.groundClearance + s.bodySize.y * 0.5f;
        // A body 4.2 long gives 1.7: the 0.3 box then reaches 1.85, which is 0.25 short of the
        // bumper.
        const float end = s.bodySize.z * 0.5f - 0.4f;
        AddParkCollider(root, kParkFrontCollider, end, midY);
        AddParkCollider(root, kParkBackCollider, -end, midY);
        AddParkCollider(root, kParkMiddleCollider, 0, midY);
        root.AddComponent<PlayerCollision>();
        root.AddComponent<ShedDebris>();
        BuildVehicleModel(root, *v, &root.AddComponent<WheelVisuals>().wheels);
        AddHeadlights(root, s);
        return root;
    };
}

void SetHeadlights(Object& vehicle, bool on) {
    // A vehicle without the beam, such as a drawn model alone, is left unchanged.
    if (Object* o = vehicle.Find(kHeadlightsName)) {
        if (auto* beam = o->GetComponent<engine::LightSource>()) beam->SetEnabled(on);
    }
}

}  // namespace game
