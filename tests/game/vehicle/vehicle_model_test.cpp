// The drawn vehicles: every catalogue vehicle's body and wheel, the size the camera framing and
// the physics expect, and the model the factory puts together from them.
#include "game/vehicle/vehicle_model.h"

#include <gtest/gtest.h>

#include <set>

#include "content/vehicle_catalogue.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "game/vehicle/vehicle_factory.h"

namespace game {
namespace {

using engine::Vec3;

std::vector<const VehicleEntry*> AllVehicles() {
    std::vector<const VehicleEntry*> all;
    for (int mode : {1, 2})
        for (const VehicleEntry& v : VehicleCatalogue::Get().Set(mode))
            all.push_back(&v);
    return all;
}

// The body keeps to the box the physics and the framing know (a little more for bumpers,
// mirrors and racks), sits above the ground and reaches up to its roof; the wheel is as round
// and as wide as the setup says.
TEST(VehicleModel, EveryVehicleIsTheSizeItsSetupSays) {
    for (const VehicleEntry* v : AllVehicles()) {
        SCOPED_TRACE(v->name);
        const VehicleMeshes m = BuildVehicleMeshes(*v);
        ASSERT_NE(m.body, nullptr);
        ASSERT_NE(m.wheel, nullptr);
        const auto& s = v->setup;
        const engine::Bounds b = m.body->bounds;
        const float reachX = std::max(s.bodySize.x, s.trackWidth + s.wheelWidth) * 0.5f + 0.3f;
        EXPECT_LE(std::max(-b.min.x, b.max.x), reachX);
        EXPECT_LE(std::max(-b.min.z, b.max.z), s.bodySize.z * 0.5f + 0.4f);
        EXPECT_GE(std::min(-b.min.z, b.max.z), s.bodySize.z * 0.5f - 0.2f);
        EXPECT_GE(b.min.y, -0.01f);
        EXPECT_NEAR(b.max.y, s.groundClearance + s.bodySize.y, 0.5f);
        const engine::Bounds w = m.wheel->bounds;
        EXPECT_NEAR(w.max.y - w.min.y, 2 * s.wheelRadius, 0.01f);
        EXPECT_NEAR(w.max.z - w.min.z, 2 * s.wheelRadius, 0.05f);
        EXPECT_LE(w.max.x - w.min.x, s.wheelWidth + 1e-3f);
        EXPECT_NEAR(w.Center().y, 0, 1e-3f);
    }
}

// Fifteen different bodies; the same entry twice gives the shared meshes.
TEST(VehicleModel, EachVehicleHasItsOwnLookSharedByItsModels) {
    std::set<std::uint64_t> bodies;
    for (const VehicleEntry* v : AllVehicles())
        bodies.insert(BuildVehicleMeshes(*v).body->key);
    EXPECT_EQ(bodies.size(), AllVehicles().size());
    const VehicleEntry& first = *AllVehicles().front();
    EXPECT_EQ(VehicleModelMeshes(first).body, VehicleModelMeshes(first).body);
    VehicleEntry other = first;
    other.body = engine::Color::black;
    EXPECT_NE(VehicleModelMeshes(other).body, VehicleModelMeshes(first).body);
}

// Nothing keeps a vehicle's meshes once no model shows them (the menu builds all fifteen).
TEST(VehicleModel, TheMeshesGoWithTheLastModelThatShowsThem) {
    const VehicleEntry& v = *AllVehicles().back();
    std::weak_ptr<const engine::ModelMesh> body, wheel;
    {
        engine::Engine e;
        engine::Object& a = engine::Object::Create("A");
        BuildVehicleModel(a, v);
        body = VehicleModelMeshes(v).body;
        wheel = VehicleModelMeshes(v).wheel;
        engine::Object& b = engine::Object::Create("B");
        BuildVehicleModel(b, v);
        EXPECT_EQ(b.Find("Look")->GetComponent<engine::MeshRenderer>()->model, body.lock());
        e.DestroyImmediate(a);
        EXPECT_FALSE(body.expired());  // the other model still shows them
    }
    EXPECT_TRUE(body.expired());
    EXPECT_TRUE(wheel.expired());
    // Made again when a model needs them.
    const VehicleMeshes again = VehicleModelMeshes(v);
    ASSERT_NE(again.body, nullptr);
    EXPECT_EQ(again.body->key, BuildVehicleMeshes(v).body->key);
}

// The factory's model: the body on "Look" and the shared wheel on each wheel's "Tyre", the
// wheel's show face outward on both sides.
TEST(VehicleModel, TheModelCarriesTheBodyAndFourWheelsFacingOut) {
    engine::Engine e;
    const VehicleEntry& v = *AllVehicles().front();
    engine::Object& root = engine::Object::Create("Car");
    BuildVehicleModel(root, v);
    const auto* look = root.Find("Look")->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->primitive, engine::Primitive::Model);
    EXPECT_EQ(look->model, VehicleModelMeshes(v).body);
    for (const char* name : {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"}) {
        SCOPED_TRACE(name);
        engine::Object* wheel = root.Find(name);
        ASSERT_NE(wheel, nullptr);
        engine::Object* tyre = wheel->Find("Tyre");
        ASSERT_NE(tyre, nullptr);
        const auto* r = tyre->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->model, VehicleModelMeshes(v).wheel);
        const Vec3 face = tyre->Rotation() * Vec3(1, 0, 0);
        EXPECT_GT(face.x * wheel->LocalPosition().x, 0);
    }
}

}  // namespace
}  // namespace game
