#include "game/vehicle/vehicle_factory.h"

#include <memory>

#include "content/vehicle_catalogue.h"
#include "engine/core/object.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"
#include "game/kit/model_parts.h"
#include "game/level/player_collision.h"
#include "game/vehicle/wheel_visuals.h"
#include "sdk/drive/vehicle_controller.h"

namespace game {
namespace {

using engine::Color;
using engine::Object;
using engine::Primitive;
using engine::Vec3;

Color Darker(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

using kit::Part;

// The drawn body: a lower hull, a cabin whose size and place depend on the style, bumpers,
// lights, a stripe, and style extras (roll bar, cargo bed, spare wheel, roof rack).
void BuildLook(Object& root, const VehicleEntry& v) {
    const sdk::drive::VehicleSetup& s = v.setup;
    const Vec3 b = s.bodySize;
    const float base = s.groundClearance;
    Object& look = Object::Create("Look", &root);

    float hullH = b.y * 0.5f;
    float cabinLen = b.z * 0.5f, cabinZ = -b.z * 0.08f, cabinW = b.x * 0.92f;
    switch (v.style) {
        case VehicleStyle::Buggy:
            hullH = b.y * 0.42f;
            cabinLen = b.z * 0.4f;
            cabinZ = -b.z * 0.05f;
            break;
        case VehicleStyle::Pickup:
            cabinLen = b.z * 0.32f;
            cabinZ = b.z * 0.1f;
            break;
        case VehicleStyle::Truck:
            hullH = b.y * 0.4f;
            cabinLen = b.z * 0.24f;
            cabinZ = b.z * 0.36f;
            cabinW = b.x;
            break;
        case VehicleStyle::Van:
            hullH = b.y * 0.45f;
            cabinLen = b.z * 0.78f;
            cabinZ = -b.z * 0.06f;
            cabinW = b.x;
            break;
        case VehicleStyle::Coupe:
            hullH = b.y * 0.48f;
            cabinLen = b.z * 0.42f;
            cabinZ = -b.z * 0.05f;
            break;
        case VehicleStyle::Jeep:
            break;
    }
    const float cabinH = b.y - hullH;
    Part(look, "Hull", Primitive::Box, {0, base + hullH * 0.5f, 0}, {b.x, hullH, b.z}, v.body);
    Part(look, "Cabin", Primitive::Box, {0, base + hullH + cabinH * 0.5f, cabinZ},
         {cabinW, cabinH, cabinLen}, v.cabin);
    // Glass: a dark band around the cabin's upper half.
    Part(look, "Windows", Primitive::Box, {0, base + hullH + cabinH * 0.62f, cabinZ},
         {cabinW + 0.02f, cabinH * 0.42f, cabinLen + 0.02f}, Color{0.16f, 0.22f, 0.30f, 1}, 0.9f);
    Part(look, "Stripe", Primitive::Box, {0, base + hullH * 0.72f, 0},
         {b.x + 0.02f, hullH * 0.16f, b.z * 0.9f}, v.stripe);
    Part(look, "Bumper Front", Primitive::Box, {0, base + 0.12f, b.z * 0.5f + 0.06f},
         {b.x * 0.96f, 0.22f, 0.14f}, Darker(v.body, 0.35f), 0.2f);
    Part(look, "Bumper Back", Primitive::Box, {0, base + 0.12f, -b.z * 0.5f - 0.06f},
         {b.x * 0.96f, 0.22f, 0.14f}, Darker(v.body, 0.35f), 0.2f);
    for (int side = -1; side <= 1; side += 2) {
        const float x = side * b.x * 0.34f;
        auto& head = Part(look, side < 0 ? "Headlight L" : "Headlight R", Primitive::Box,
                          {x, base + hullH * 0.7f, b.z * 0.5f + 0.01f}, {0.32f, 0.16f, 0.04f},
                          Color{1, 0.98f, 0.85f, 1}, 0.9f);
        head.emissive = {1, 0.95f, 0.7f, 0.8f};
        auto& tail = Part(look, side < 0 ? "Taillight L" : "Taillight R", Primitive::Box,
                          {x, base + hullH * 0.7f, -b.z * 0.5f - 0.01f}, {0.28f, 0.14f, 0.04f},
                          Color{0.9f, 0.1f, 0.08f, 1}, 0.9f);
        tail.emissive = {1, 0.1f, 0.05f, 0.5f};
    }
    const float top = base + b.y;
    switch (v.style) {
        case VehicleStyle::Jeep:
            Part(look, "Spare Wheel", Primitive::Cylinder, {0, base + hullH, -b.z * 0.5f - 0.14f},
                 {s.wheelRadius * 1.9f, 0.24f, s.wheelRadius * 1.9f}, Color{0.1f, 0.1f, 0.1f, 1},
                 0.1f)
                .axis = engine::Axis::Z;
            Part(look, "Roof Rack", Primitive::Box, {0, top + 0.05f, cabinZ},
                 {cabinW * 0.9f, 0.08f, cabinLen * 0.8f}, Color{0.15f, 0.15f, 0.15f, 1}, 0.3f);
            break;
        case VehicleStyle::Buggy:
            Part(look, "Roll Bar", Primitive::Torus, {0, top - 0.1f, cabinZ - cabinLen * 0.3f},
                 {b.x * 0.9f, 0.08f, b.x * 0.9f}, Color{0.12f, 0.12f, 0.12f, 1}, 0.6f)
                .axis = engine::Axis::Z;
            break;
        case VehicleStyle::Pickup:
            Part(look, "Cargo Bed", Primitive::Box, {0, base + hullH + 0.12f, -b.z * 0.27f},
                 {b.x * 0.9f, 0.24f, b.z * 0.42f}, Darker(v.body, 0.7f), 0.3f);
            break;
        case VehicleStyle::Truck:
            Part(look, "Cargo Box", Primitive::Box,
                 {0, base + hullH + cabinH * 0.55f, -b.z * 0.13f},
                 {b.x * 0.98f, cabinH * 1.1f, b.z * 0.7f}, v.stripe, 0.25f);
            Part(look, "Exhaust", Primitive::Cylinder, {b.x * 0.45f, top, b.z * 0.24f},
                 {0.14f, 0.8f, 0.14f}, Color{0.6f, 0.6f, 0.62f, 1}, 0.8f);
            break;
        case VehicleStyle::Van:
            Part(look, "Roof Box", Primitive::Box, {0, top + 0.15f, -b.z * 0.1f},
                 {b.x * 0.7f, 0.3f, b.z * 0.4f}, v.stripe, 0.4f);
            break;
        case VehicleStyle::Coupe:
            Part(look, "Spoiler", Primitive::Box, {0, base + hullH + 0.2f, -b.z * 0.46f},
                 {b.x * 0.9f, 0.06f, 0.35f}, v.stripe, 0.6f);
            break;
    }
}

// Four drawn wheels, each a tyre with a rim, put in place by WheelVisuals when there is one.
void BuildWheels(Object& root, const VehicleEntry& v, WheelVisuals* visuals) {
    const sdk::drive::VehicleSetup& s = v.setup;
    const char* names[] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2;
        const bool left = i % 2 == 0;
        Object& wheel = Object::Create(names[i], &root);
        wheel.SetLocalPosition({(left ? -0.5f : 0.5f) * s.trackWidth, s.wheelRadius,
                                (front ? 0.5f : -0.5f) * s.wheelbase});
        auto& tyre = wheel.AddComponent<engine::MeshRenderer>();
        tyre.primitive = Primitive::Cylinder;
        tyre.axis = engine::Axis::X;
        tyre.size = {s.wheelRadius * 2, s.wheelWidth, s.wheelRadius * 2};
        tyre.color = {0.09f, 0.09f, 0.1f, 1};
        tyre.glossiness = 0.05f;
        auto& rim =
            Part(wheel, "Rim", Primitive::Cylinder, {0, 0, 0},
                 {s.wheelRadius * 1.1f, s.wheelWidth + 0.02f, s.wheelRadius * 1.1f}, v.rim, 0.8f);
        rim.axis = engine::Axis::X;
        if (visuals) visuals->wheels.emplace_back(&wheel);
    }
}

void AddParkCollider(Object& root, const char* name, float z, float y) {
    Object& o = Object::Create(name, &root);
    o.SetLocalPosition({0, y, z});
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.size = Vec3(0.3f);
    box.isTrigger = true;
}

}  // namespace

void BuildVehicleModel(Object& root, const VehicleEntry& entry, WheelVisuals* visuals) {
    BuildLook(root, entry);
    BuildWheels(root, entry, visuals);
}

engine::Template MakeVehicleTemplate(const VehicleEntry& entry) {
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
        const float end = s.bodySize.z * 0.5f - 0.4f;
        AddParkCollider(root, kParkFrontCollider, end, midY);
        AddParkCollider(root, kParkBackCollider, -end, midY);
        AddParkCollider(root, kParkMiddleCollider, 0, midY);
        root.AddComponent<PlayerCollision>();
        BuildVehicleModel(root, *v, &root.AddComponent<WheelVisuals>());
        return root;
    };
}

}  // namespace game
