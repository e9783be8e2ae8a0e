// The level content of the "InGame" scene, built from the level files.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/level_data.h"
#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/colliders.h"
#include "engine/render/light_source.h"
#include "engine/render/mesh_renderer.h"
#include "game/kit/pickup_models.h"
#include "game/level/button_controller.h"
#include "game/level/coin_handler.h"
#include "game/level/controller.h"
#include "game/level/direction_handler.h"
#include "game/level/dollar_handler.h"
#include "game/level/on_finished.h"
#include "game/level/parking_controller.h"
#include "game/level/path_camera.h"
#include "game/level/simple_ai.h"
#include "game/level/spinner.h"
#include "game/level/trigger_move_ai.h"
#include "game/scenes/ingame_builders.h"
#include "game/scenes/ingame_props.h"
#include "game/vehicle/ground_traces.h"

namespace game {
namespace {

using engine::Color;
using engine::Object;
using engine::Primitive;
using engine::Vec3;

constexpr Color kSaveGreen{0.2f, 0.85f, 0.45f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kDark{0.15f, 0.15f, 0.18f, 1};
constexpr Color kPlateRed{0.93f, 0.3f, 0.2f, 1};

// Points of a cylinder or cone hull: `size` is diameter x and z and length y in the shape's own
// frame (as the renderer reads it), which is then turned onto `axis`.
std::vector<Vec3> RoundHull(engine::Axis axis, bool cone, Vec3 size) {
    std::vector<Vec3> pts;
    // The points lie on the circle itself, so the flat sides between them cut slightly inside it:
    // at the middle of a side the hull reaches cos(15°), about 0.97 of the radius.
    constexpr int kSides = 12;
    for (int i = 0; i < kSides; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kSides;
        const float c = 0.5f * std::cos(a), s = 0.5f * std::sin(a);
        pts.emplace_back(c, -0.5f, s);
        if (!cone) pts.emplace_back(c, 0.5f, s);
    }
    // A cone has only the bottom ring and this tip, 13 points against a cylinder's 24.
    if (cone) pts.emplace_back(0, 0.5f, 0);
    // Scaling comes before the turn, while y is still the length. A size of {0.3, 4, 0.3} on the X
    // axis so becomes a hull 4 long in x; scaled after the turn it would be 4 high.
    for (Vec3& p : pts)
        p *= size;
    if (axis == engine::Axis::X) {
        // Swapping two coordinates is enough to turn the shape, since the ring is symmetric. A
        // cone's tip goes from +y to +x here and to +z in the branch below.
        for (Vec3& p : pts)
            p = Vec3(p.y, p.x, p.z);
    } else if (axis == engine::Axis::Z) {
        for (Vec3& p : pts)
            p = Vec3(p.x, p.z, p.y);
    }
    return pts;
}

// The wedge the renderer draws: the box cut from its top back edge to its front bottom edge.
std::vector<Vec3> WedgeHull() {
    // These are the corners of a unit box without its two top ones at z = 0.5, so the slope falls
    // towards +z. The caller scales them to the shape's size.
    return {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
            {0.5f, 0.5f, -0.5f},   {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}};
}

// A collider matching the drawn shape (at the object's unit scale, sized by `size`).
void AddCollider(Object& o, const ShapeData& s) {
    switch (s.primitive) {
        case Primitive::Sphere: {
            auto& c = o.AddComponent<engine::SphereCollider>();
            // The collider is a true sphere, so the largest side decides: a size of {2, 1, 3}
            // gives a radius of 1.5, and a flattened sphere collides outside its drawn surface on
            // the shorter sides.
            c.radius = 0.5f * std::max({s.size.x, s.size.y, s.size.z});
            return;
        }
        case Primitive::Cylinder:
        case Primitive::Cone:
        case Primitive::Wedge: {
            auto& c = o.AddComponent<engine::MeshCollider>();
            if (s.primitive == Primitive::Wedge) {
                c.points = WedgeHull();
                for (Vec3& p : c.points)
                    p *= s.size;
            } else {
                // RoundHull has already applied the size, unlike WedgeHull, so scaling these
                // points again would count it twice.
                c.points = RoundHull(s.axis, s.primitive == Primitive::Cone, s.size);
            }
            return;
        }
        case Primitive::Plane: {
            auto& c = o.AddComponent<engine::BoxCollider>();
            // The slab has a fixed thickness and ignores the shape's size.y, so a plane given no
            // height still has something to collide with.
            c.size = {s.size.x, 0.05f, s.size.z};
            return;
        }
        default: {
            auto& c = o.AddComponent<engine::BoxCollider>();
            c.size = s.size;
            return;
        }
    }
}

engine::MeshRenderer& Draw(Object& o, Primitive shape, Vec3 size, Color color) {
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.primitive = shape;
    r.size = size;
    r.color = color;
    return r;
}

Object& Child(Object& parent, std::string name, Vec3 position, float yaw = 0) {
    Object& o = Object::Create(std::move(name), &parent);
    // Position and yaw are in the parent's frame, so a child of a turned or tilted object follows
    // it.
    o.SetLocalPosition(position);
    if (yaw != 0) o.SetLocalEulerAngles({0, yaw, 0});
    return o;
}

Object& Trigger(Object& parent, std::string name, const VolumeData& v) {
    // The object's origin is the volume's position, not the ground under it. Whatever is drawn
    // under a trigger must take the volume's height off again, as BuildArch and BuildButton do.
    Object& o = Child(parent, std::move(name), v.position, v.yaw);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.size = v.size;
    box.isTrigger = true;
    return o;
}

void BuildParking(Object& root, const ParkingSpotData& p) {
    Object& spot = Child(root, "ParkingSpot", p.position, p.yaw);
    // On a sloping bay the spot lies on the slope, its triggers with it.
    if (const float tilt = std::acos(std::clamp(p.up.y, -1.0f, 1.0f)); tilt > 1e-4f) {
        // The cross product is the level axis that tips straight up onto p.up: for an up of {0,
        // 0.94, 0.34} it points along +x and the tilt is about 20 degrees. On a flat bay it would
        // have no length and could not be normalised, hence the threshold on the tilt.
        const Vec3 axis = glm::normalize(glm::cross(Vec3(0, 1, 0), p.up));
        // The tilt multiplies from the left, so it acts after the yaw and in the root's frame, the
        // one p.up is given in. The other order would tip the bay in a direction that changes with
        // its yaw.
        spot.SetLocalRotation(glm::angleAxis(tilt, axis) * spot.LocalRotation());
    }
    // The plane lies slightly above the spot's origin, as two surfaces at one height would flicker
    // through each other. p.size is flat: its y is the bay's length along z.
    auto& bay = Draw(Child(spot, "Bay", {0, 0.015f, 0}), Primitive::Plane,
                     {p.size.x, 0.02f, p.size.y}, Color{0.22f, 0.24f, 0.28f, 1});
    bay.pattern = engine::Pattern::ParkingSpot;
    bay.secondColor = Color{1, 0.85f, 0.1f, 1};
    bay.castShadows = false;
    for (const ParkingPartData& part : p.parts) {
        // The parts are measured in the spot's frame, which already carries the bay's yaw, so
        // their own yaw is 0.
        Object& t = Trigger(spot, "Park " + part.message, {part.center, part.size, 0});
        auto& pc = t.AddComponent<ParkingController>();
        pc.message = part.message;
        pc.colliderName = part.colliderName;
    }
    // A glowing marker pole at the head of the bay shows where to go from afar. Its sign stands
    // low enough that, with the vehicle in the bay, the chase view shows it under the timer.
    auto& pole = Draw(Child(spot, "Marker", {0, 1.7f, p.size.y * 0.5f + 0.6f}), Primitive::Cylinder,
                      {0.25f, 3.4f, 0.25f}, Color{1, 0.85f, 0.1f, 1});
    pole.emissive = {1, 0.8f, 0.1f, 0.6f};
    // The pole spans heights 0 to 3.4 and the sign 3.2 to 4.6, so they overlap and no gap shows.
    // Both stand 0.6 past the +z end of the bay and are drawn without colliders.
    auto& sign = Draw(Child(spot, "Sign", {0, 3.9f, p.size.y * 0.5f + 0.6f}), Primitive::Box,
                      {1.4f, 1.4f, 0.15f}, Color{0.16f, 0.45f, 0.95f, 1});
    sign.emissive = {0.2f, 0.5f, 1, 0.4f};
}

// A pickup: an object at a place with a round trigger the player drives through.
Object& Pickup(Object& root, std::string name, const Vec3& at, float radius) {
    Object& o = Child(root, std::move(name), at);
    auto& c = o.AddComponent<engine::SphereCollider>();
    c.radius = radius;
    c.isTrigger = true;
    return o;
}

void BuildStar(Object& root, const Vec3& at, int i) {
    Object& star = Pickup(root, "Star " + std::to_string(i), at, 1.1f);
    star.AddComponent<CoinHandler>();
    kit::DrawPickup(star, kit::kStarPart).emissive = {1, 0.85f, 0.2f, 0.5f};
    // A full turn takes 3 seconds here and 2 for a coin. The round trigger is centred on the
    // object, so turning it does not change where it is hit.
    star.AddComponent<Spinner>().degreesPerSecond = 120;
}

void BuildCoin(Object& root, const Vec3& at, int i) {
    Object& coin = Pickup(root, "Coin " + std::to_string(i), at, 0.9f);
    coin.AddComponent<DollarHandler>();
    kit::DrawPickup(coin, kit::kCoinPart).emissive = {1, 0.7f, 0.1f, 0.25f};
    coin.AddComponent<Spinner>().degreesPerSecond = 180;
}

// An arch of two posts and a banner over a volume: save points and the finish line.
void BuildArch(Object& o, const VolumeData& v, Color color, engine::Pattern pattern) {
    // The posts stand outside the volume: one 8 wide has them at 4.4 to either side, under a
    // banner 9.2 wide. They get no collider.
    const float half = v.size.x * 0.5f + 0.4f;
    const float h = std::max(v.size.y, 4.0f);
    for (int side = -1; side <= 1; side += 2) {
        // The object sits at the volume's position, so taking its y off puts the foot of the post
        // at height 0 of the parent. With the volume at y = 1.5 and h = 4, the local centre is 0.5
        // and the post spans 0 to 4 there.
        Draw(Child(o, side < 0 ? "Post L" : "Post R", {side * half, h * 0.5f - v.position.y, 0}),
             Primitive::Cylinder, {0.35f, h, 0.35f}, kWhite);
    }
    auto& banner = Draw(Child(o, "Banner", {0, h - 0.5f - v.position.y, 0}), Primitive::Box,
                        {half * 2 + 0.4f, 1.0f, 0.2f}, color);
    banner.pattern = pattern;
    banner.secondColor = kDark;
    banner.patternScale = 0.5f;
}

void BuildMover(Object& root, const MoverData& m, int i) {
    const std::string n = std::to_string(i);
    Object& body = BuildShape(m.body, &root);
    // The name must be settled before the destination and the trigger are made, as both build
    // theirs from it.
    if (m.body.name.empty()) body.name = "Mover " + n;
    body.tag = "Obstacle";
    auto& agent = body.AddComponent<engine::NavMeshAgent>();
    agent.speed = m.speed;
    agent.acceleration = 10;
    agent.updateRotation = false;
    auto& ai = body.AddComponent<SimpleAI>();
    // The destination and the trigger hang from the root, not from the body: as its children they
    // would travel along with it, and the goal would stay the same distance away.
    Object& goal = Child(root, body.name + " Destination", m.destination);
    ai.destination = &goal;
    Object& trigger = Trigger(root, body.name + " Trigger", m.trigger);
    trigger.AddComponent<TriggerMoveAI>().objToMove.emplace_back(&body);
}

std::shared_ptr<const engine::AnimatorController> GateMachine(const GateData& g) {
    auto c = std::make_shared<engine::AnimatorController>();
    const float cy = std::cos(glm::radians(g.yaw)), sy = std::sin(glm::radians(g.yaw));
    // The offset is given in the gate's own frame but the poses are in the root's, so it is turned
    // by the yaw here. With a yaw of 90, an offset of {2, 0, 0} becomes {0, 0, -2}.
    const Vec3 offset{g.openOffset.x * cy + g.openOffset.z * sy, g.openOffset.y,
                      -g.openOffset.x * sy + g.openOffset.z * cy};
    engine::AnimState closed{
        "Closed", {g.hinge, g.closedRotation + Vec3(0, g.yaw, 0), Vec3(1)}, g.blendTime};
    engine::AnimState open{
        "Open", {g.hinge + offset, g.openRotation + Vec3(0, g.yaw, 0), Vec3(1)}, g.blendTime};
    // The transitions name states by their place in this list, 0 for closed and 1 for open, so the
    // order here must match them.
    c->states = {closed, open};
    c->transitions = {{0, 1, {{"Index", engine::AnimCondition::Op::Equals, 1}}},
                      {1, 0, {{"Index", engine::AnimCondition::Op::Equals, 0}}}};
    // Starting at 0 keeps the machine in the closed state until "Index" is set to 1; setting it
    // back to 0 closes the gate again.
    c->ints["Index"] = 0;
    return c;
}

void BuildButton(Object& root, const ButtonData& b, int i) {
    const std::string n = std::to_string(i);
    Object& plate = Trigger(root, "Button " + n, b.plate);
    // The plate is 0.05 thick with its centre at height 0.02 of the root, so it shows 0.045 above
    // that level, whatever the height of the trigger volume.
    auto& look = Draw(Child(plate, "Plate", {0, 0.02f - b.plate.position.y, 0}), Primitive::Box,
                      {b.plate.size.x, 0.05f, b.plate.size.z}, kPlateRed);
    look.pattern = engine::Pattern::Stripes;
    look.secondColor = Color{1, 0.9f, 0.2f, 1};
    look.patternScale = 1.5f;

    Object& gate = Child(root, b.gate.name, b.gate.hinge);
    // This is the same pose as the "Closed" state in GateMachine. Change both together, or the
    // gate jumps when the animator takes over.
    gate.SetLocalEulerAngles(b.gate.closedRotation + Vec3(0, b.gate.yaw, 0));
    for (const ShapeData& part : b.gate.parts) {
        Object& o = BuildShape(part, &gate);
        // A part that is not solid has no collider to run into, so it stays untagged.
        if (b.gate.obstacle && part.solid) o.tag = "Obstacle";
    }
    auto& anim = gate.AddComponent<engine::Animator>();
    anim.controller = GateMachine(b.gate);
    gate.AddComponent<Controller>();
    // The target is the gate object itself, which carries both the Controller and the Animator.
    plate.AddComponent<ButtonController>().messageTo = &gate;
}

}  // namespace

Object& BuildShape(const ShapeData& s, Object* parent) {
    Object& o = Object::Create(s.name.empty() ? "Piece" : s.name, parent);
    o.SetLocalPosition(s.position);
    if (s.rotation != Vec3(0)) o.SetLocalEulerAngles(s.rotation);
    auto& r = Draw(o, s.primitive, s.size, s.color);
    r.axis = s.axis;
    r.secondColor = s.secondColor;
    r.pattern = s.pattern;
    r.patternScale = s.patternScale;
    r.emissive = s.emissive;
    if (s.lamp) {
        auto& light = o.AddComponent<engine::LightSource>();
        light.color = s.lamp->color;
        light.intensity = s.lamp->strength;
        light.range = s.lamp->reach;
    }
    // The collider takes its measures from the shape data, not from the object's scale, which is
    // left alone here.
    if (s.solid) AddCollider(o, s);
    return o;
}

BuiltLevel BuildLevel(const LevelData& level, Object* parent) {
    BuiltLevel built;
    Object& root = Object::Create("Level" + std::to_string(level.number), parent);
    built.root = &root;

    Object& ground = Child(root, "Ground", {0, 0, 0});
    BuildTerrain(level, ground);
    for (const ShapeData& s : level.ground) {
        // Draped pieces are left out, as the course surfaces laid on the relief belong to
        // BuildTerrain.
        if (!s.draped) BuildShape(s, &ground);
    }
    Object& obstacles = Child(root, "Obstacles", {0, 0, 0});
    for (const ShapeData& s : level.obstacles)
        BuildShape(s, &obstacles).tag = "Obstacle";
    BuildDetail(level, root);

    BuildParking(root, level.parking);

    Object& pickups = Child(root, "Pickups", {0, 0, 0});
    for (std::size_t i = 0; i < level.stars.size(); ++i) {
        BuildStar(pickups, level.stars[i], static_cast<int>(i + 1));
    }
    for (std::size_t i = 0; i < level.coins.size(); ++i) {
        BuildCoin(pickups, level.coins[i], static_cast<int>(i + 1));
    }
    for (std::size_t i = 0; i < level.savePoints.size(); ++i) {
        const VolumeData& v = level.savePoints[i].volume;
        Object& sp = Trigger(root, "SavePoint " + std::to_string(i + 1), v);
        sp.tag = "SavePoint";
        BuildArch(sp, v, kSaveGreen, engine::Pattern::Stripes);
    }
    for (std::size_t i = 0; i < level.directions.size(); ++i) {
        const DirectionData& d = level.directions[i];
        // The number in the name only counts the volumes; the handler gets the index from the
        // level data, which may differ.
        Trigger(root, "Direction " + std::to_string(i + 1), d.volume)
            .AddComponent<DirectionHandler>()
            .directionNo = d.index;
    }
    for (std::size_t i = 0; i < level.movers.size(); ++i) {
        BuildMover(root, level.movers[i], static_cast<int>(i + 1));
    }
    for (std::size_t i = 0; i < level.buttons.size(); ++i) {
        BuildButton(root, level.buttons[i], static_cast<int>(i + 1));
    }
    if (!level.props.empty()) {
        Object& props = Child(root, "Props", {0, 0, 0});
        for (const PropData& p : level.props)
            BuildProp(p, &props);
    }
    if (level.finish) {
        Object& finish = Trigger(root, "Finish", *level.finish);
        finish.AddComponent<OnFinished>();
        BuildArch(finish, *level.finish, kWhite, engine::Pattern::Checker);
    }
    if (level.ride) BuildRide(*level.ride, root);
    // Both pointers in the result refer to objects within the level's own tree, so they are of use
    // only while that tree exists.
    built.start = &Child(root, "StartPoint", level.startPosition, level.startYaw);
    AddGroundTraces(root, level);
    // The start-up object lives in the level, so it starts the level once the level is shown.
    Child(root, "StartUp", {0, 0, 0}).AddComponent<PathCamera>();
    return built;
}

}  // namespace game
