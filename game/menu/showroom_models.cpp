#include "game/menu/showroom_models.h"

#include <array>

#include "content/vehicle_catalogue.h"
#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "game/vehicle/vehicle_factory.h"

namespace game {
namespace {

using engine::Color;
using engine::Primitive;
using engine::Vec3;

constexpr std::array<Color, 10> kPaint{{
    {0.92f, 0.26f, 0.24f, 1},  // red
    {1.00f, 0.60f, 0.10f, 1},  // orange
    {0.20f, 0.55f, 0.95f, 1},  // blue
    {0.30f, 0.78f, 0.27f, 1},  // green
    {1.00f, 0.84f, 0.15f, 1},  // yellow
    {0.55f, 0.33f, 0.85f, 1},  // purple
    {0.10f, 0.75f, 0.75f, 1},  // teal
    {0.95f, 0.95f, 0.97f, 1},  // white
    {0.15f, 0.16f, 0.18f, 1},  // black
    {0.85f, 0.35f, 0.60f, 1},  // pink
}};

engine::MeshRenderer& Part(engine::Object& parent, const char* name, Primitive shape, Vec3 size,
                           Vec3 at, Color color, float gloss = 0.6f) {
    engine::Object& o = engine::Object::Create(name, &parent);
    o.SetLocalPosition(at);
    auto& mesh = o.AddComponent<engine::MeshRenderer>();
    mesh.primitive = shape;
    mesh.size = size;
    mesh.color = color;
    mesh.glossiness = gloss;
    return mesh;
}

void Wheels(engine::Object& car, float track, float base, float diameter, float width) {
    const Color tyre{0.08f, 0.08f, 0.09f, 1};
    const Color rim{0.75f, 0.76f, 0.78f, 1};
    const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * track;
        const float z = (i < 2 ? 1.0f : -1.0f) * base;
        auto& w = Part(car, names[i], Primitive::Cylinder, {diameter, width, diameter},
                       {x, diameter * 0.5f, z}, tyre, 0.1f);
        w.axis = engine::Axis::X;
        auto& hub = Part(w.GetObject(), "Hub", Primitive::Cylinder,
                         {diameter * 0.55f, width * 1.05f, diameter * 0.55f}, {0, 0, 0}, rim, 0.8f);
        hub.axis = engine::Axis::X;
    }
}

Color Paint(int n);

void RallyTruck(engine::Object& car, Color paint, int vehicleNo) {
    const Color dark{0.12f, 0.13f, 0.15f, 1};
    const Color glass{0.35f, 0.55f, 0.70f, 1};
    Wheels(car, 0.85f, 1.25f, 0.85f, 0.38f);
    Part(car, "Chassis", Primitive::Box, {1.5f, 0.35f, 3.4f}, {0, 0.7f, 0}, dark, 0.2f);
    Part(car, "Body", Primitive::Box, {1.7f, 0.55f, 3.6f}, {0, 1.05f, 0}, paint);
    Part(car, "Cabin", Primitive::Box, {1.5f, 0.6f, 1.6f}, {0, 1.6f, -0.25f}, paint);
    Part(car, "Windscreen", Primitive::Box, {1.4f, 0.45f, 0.05f}, {0, 1.62f, 0.56f}, glass, 0.9f);
    Part(car, "RollBar", Primitive::Box, {1.6f, 0.08f, 0.08f}, {0, 2.0f, -0.6f}, dark);
    // Spot lights on the roof bar of the bigger trucks.
    if (vehicleNo >= 4) {
        for (int i = 0; i < 3; ++i) {
            auto& lamp = Part(car, "Lamp", Primitive::Cylinder, {0.18f, 0.1f, 0.18f},
                              {-0.4f + 0.4f * static_cast<float>(i), 2.05f, -0.5f},
                              {1, 0.95f, 0.7f, 1}, 0.9f);
            lamp.axis = engine::Axis::Z;
            lamp.emissive = {1, 0.9f, 0.6f, 0.6f};
        }
    }
    Part(car, "Bumper", Primitive::Box, {1.8f, 0.25f, 0.2f}, {0, 0.75f, 1.85f}, dark, 0.2f);
    auto& stripe = Part(car, "Stripe", Primitive::Box, {0.35f, 0.02f, 3.62f}, {0, 1.335f, 0},
                        Paint(vehicleNo + 3));
    stripe.castShadows = false;
}

void RetroCar(engine::Object& car, Color paint) {
    const Color chrome{0.85f, 0.86f, 0.88f, 1};
    const Color glass{0.35f, 0.55f, 0.70f, 1};
    Wheels(car, 0.75f, 1.2f, 0.7f, 0.3f);
    auto& body = Part(car, "Body", Primitive::Capsule, {1.6f, 3.8f, 1.0f}, {0, 0.85f, 0}, paint);
    body.axis = engine::Axis::Z;
    Part(car, "Cabin", Primitive::Sphere, {1.4f, 0.9f, 1.8f}, {0, 1.35f, -0.2f}, paint);
    Part(car, "Windows", Primitive::Sphere, {1.3f, 0.75f, 1.6f}, {0, 1.42f, -0.2f}, glass, 0.9f);
    Part(car, "FrontBumper", Primitive::Box, {1.7f, 0.12f, 0.12f}, {0, 0.55f, 1.9f}, chrome, 0.9f);
    Part(car, "RearBumper", Primitive::Box, {1.7f, 0.12f, 0.12f}, {0, 0.55f, -1.9f}, chrome, 0.9f);
}

Color Paint(int n) {
    return kPaint[static_cast<std::size_t>(((n % 10) + 10) % 10)];
}

}  // namespace

engine::Object& BuildShowroomModel(engine::Object* parent, std::string name, int carMode,
                                   int vehicleNo) {
    engine::Object& car = engine::Object::Create(std::move(name), parent);
    if (const VehicleEntry* entry = VehicleCatalogue::Get().Find(carMode, vehicleNo)) {
        BuildVehicleModel(car, *entry);  // as the player will drive it
        return car;
    }
    const Color paint = Paint(vehicleNo - 1 + (carMode == 2 ? 5 : 0));
    if (carMode == 1) {
        RallyTruck(car, paint, vehicleNo);
    } else {
        RetroCar(car, paint);
    }
    return car;
}

}  // namespace game
