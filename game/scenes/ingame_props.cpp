// The destructible props of the "InGame" scene: the stacks and fences of the level files and the
// gift boxes of the lucky panel, each a prop whose direct children are its pieces.
#include "game/scenes/ingame_props.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/prop_data.h"
#include "engine/core/object.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/instanced_meshes.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/level/destroy_in_sec.h"
#include "game/level/exploder.h"

namespace game {
namespace {

using engine::Color;
using engine::Object;
using engine::Primitive;
using engine::Vec3;

// These colours serve the pieces and the bursts alike, so a prop's debris matches what stood
// there; changing one here changes both.
constexpr Color kWood{0.72f, 0.50f, 0.27f, 1};
constexpr Color kWoodDark{0.50f, 0.33f, 0.17f, 1};
constexpr Color kStraw{0.93f, 0.80f, 0.40f, 1};
constexpr Color kStrawDark{0.80f, 0.64f, 0.27f, 1};
constexpr Color kFencePaint{0.95f, 0.94f, 0.90f, 1};
// Barrel picks from this list with n % 3, so the divisor there has to change along with the number
// of entries.
const Color kBarrelColours[] = {
    {0.85f, 0.22f, 0.18f, 1}, {0.16f, 0.45f, 0.85f, 1}, {0.95f, 0.65f, 0.12f, 1}};

// Everything visible in a prop is made here as a direct child of it, placed in the prop's own
// space, so moving or turning the prop carries its pieces along. The renderer is returned so that
// the caller can add a pattern, gloss or glow.
engine::MeshRenderer& Piece(Object& prop, const std::string& name, Primitive shape, Vec3 at,
                            Vec3 size, Color color, float yaw = 0) {
    Object& o = Object::Create(name, &prop);
    o.SetLocalPosition(at);
    if (yaw != 0) o.SetLocalEulerAngles({0, yaw, 0});
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.primitive = shape;
    r.size = size;
    r.color = color;
    return r;
}

// The six planks of a crate of side s whose centre is at c.
void Crate(Object& prop, int n, Vec3 c, float s) {
    const float t = 0.08f;  // plank thickness
    // Distance from the crate's centre to the middle of a plank, which puts the outer faces
    // exactly at s / 2: for s = 1, h is 0.46 and the face lies at 0.46 + 0.04 = 0.5.
    const float h = s * 0.5f - t * 0.5f;
    const std::string k = "Crate" + std::to_string(n);
    const auto plank = [&](const char* side, Vec3 at, Vec3 size) {
        auto& r = Piece(prop, k + " " + side, Primitive::Box, c + at, size, kWood);
        r.pattern = engine::Pattern::Wood;
        r.secondColor = kWoodDark;
        r.patternScale = 0.4f;
    };
    // Bottom and top cover the full square; the sides are shortened by 2 * t to fit between them,
    // and front and back are shortened both ways, so no two planks overlap.
    plank("Bottom", {0, -h, 0}, {s, t, s});
    plank("Top", {0, h, 0}, {s, t, s});
    plank("Left", {-h, 0, 0}, {t, s - 2 * t, s});
    plank("Right", {h, 0, 0}, {t, s - 2 * t, s});
    plank("Front", {0, 0, h}, {s - 2 * t, s - 2 * t, t});
    plank("Back", {0, 0, -h}, {s - 2 * t, s - 2 * t, t});
}

void Barrel(Object& prop, int n, Vec3 c, float d, float h) {
    const std::string k = "Barrel" + std::to_string(n);
    // Pyramid counts from 1, so the first barrel takes entry 1 (blue) and the third wraps round to
    // entry 0 (red).
    const Color paint = kBarrelColours[n % 3];
    // The drum gives up its top 0.1 to the lid. With h = 0.9 it runs from -0.45 to 0.35 about the
    // centre and the lid from 0.35 to 0.45, so together they fill the height Pyramid stacks by.
    auto& drum = Piece(prop, k + " Drum", Primitive::Cylinder, c + Vec3(0, -0.05f, 0),
                       {d, h - 0.1f, d}, paint);
    drum.pattern = engine::Pattern::Stripes;
    drum.secondColor = {paint.r * 0.7f, paint.g * 0.7f, paint.b * 0.7f, 1};
    drum.glossiness = 0.6f;
    Piece(prop, k + " Lid", Primitive::Cylinder, c + Vec3(0, h * 0.5f - 0.05f, 0),
          {d * 0.96f, 0.1f, d * 0.96f}, {0.3f, 0.3f, 0.32f, 1});
}

void Bale(Object& prop, int n, Vec3 c, float w, float s) {
    const std::string k = "Bale" + std::to_string(n);
    // A bale is two halves that meet at its centre, so it can come apart: for w = 1.2 they are 0.6
    // wide and centred at -0.3 and 0.3.
    for (int half = 0; half < 2; ++half) {
        auto& r = Piece(prop, k + (half ? " Right" : " Left"), Primitive::Box,
                        c + Vec3((half ? 0.25f : -0.25f) * w, 0, 0), {w * 0.5f, s, s}, kStraw);
        r.pattern = engine::Pattern::Stripes;
        r.secondColor = kStrawDark;
        r.patternScale = 0.25f;
    }
}

// Pyramid rows: the bottom row has `rows` items of width `step`, each row above one fewer.
template <class F>
float Pyramid(int rows, float step, float height, F place) {
    // The item number runs on through all rows, bottom row first, which keeps piece names unique
    // within the prop.
    int n = 0;
    for (int row = 0; row < rows; ++row) {
        const int count = rows - row;
        for (int i = 0; i < count; ++i) {
            // Centres each row on x = 0, so every row is shifted half a step from the one below.
            // With 3 rows and a step of 1.05 the centres are -1.05, 0, 1.05, then -0.525, 0.525,
            // then 0.
            const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * step;
            place(++n, Vec3(x, height * (static_cast<float>(row) + 0.5f), 0));
        }
    }
    // The full height of the stack, measured from the prop's origin where the bottom row stands;
    // BuildProp sizes the trigger by it.
    return static_cast<float>(rows) * height;
}

void Fence(Object& prop, float length) {
    // Spans are at most 2 long and equal, and at least one is kept so that the division below is
    // never by zero. A length of 5 gives 3 spans of about 1.67, hence 4 posts and 6 rails.
    const int spans = std::max(1, static_cast<int>(std::ceil(length / 2.0f)));
    const float span = length / static_cast<float>(spans);
    for (int i = 0; i <= spans; ++i) {
        const float x = -0.5f * length + span * static_cast<float>(i);
        Piece(prop, "Post" + std::to_string(i + 1), Primitive::Box, {x, 0.55f, 0},
              {0.14f, 1.1f, 0.14f}, kFencePaint);
    }
    for (int i = 0; i < spans; ++i) {
        const float x = -0.5f * length + span * (static_cast<float>(i) + 0.5f);
        for (int rail = 0; rail < 2; ++rail) {
            // The rails sit at z = 0.09, against the front of the posts, whose face is at 0.07.
            // Each is 0.02 shorter than its span, leaving a small gap to the next one.
            auto& r =
                Piece(prop, "Rail" + std::to_string(2 * i + rail + 1), Primitive::Box,
                      {x, rail ? 0.85f : 0.45f, 0.09f}, {span - 0.02f, 0.12f, 0.05f}, kFencePaint);
            r.secondColor = {0.85f, 0.2f, 0.2f, 1};
            // Only the upper rail is striped; the lower one keeps the plain paint.
            if (rail) r.pattern = engine::Pattern::Stripes;
        }
    }
}

// Returns a recipe, not an object: nothing is created until the template is called, and each call
// makes a new burst. The lambda captures by copy because it outlives this function's arguments.
engine::Template Puff(engine::ParticleSystem::Look look, std::vector<Color> colours, int count,
                      float speed) {
    return [look, colours, count, speed]() -> Object& {
        Object& fx = Object::Create("Burst Puff");
        auto& ps = fx.AddComponent<engine::ParticleSystem>();
        ps.look = look;
        ps.burst = count;
        ps.duration = 0.2f;
        ps.speed = speed;
        ps.spreadAngle = 80;
        ps.lifetime = 1.1f;
        ps.gravityScale = 0.8f;
        ps.startSize = 0.16f;
        ps.endSize = 0.08f;
        ps.palette = colours;
        fx.AddComponent<DestroyInSec>();
        return fx;
    };
}

}  // namespace

Object& BuildProp(const PropData& p, Object* parent) {
    // Indexed by the numeric value of the kind, so the names must stay in the order of
    // PropData::Kind.
    static const char* const kNames[] = {"Crates", "Barrels", "Hay", "Fence"};
    Object& prop = Object::Create(kNames[static_cast<int>(p.kind)], parent);
    prop.SetLocalPosition(p.position);
    if (p.yaw != 0) prop.SetLocalEulerAngles({0, p.yaw, 0});
    Vec3 extent{1, 1, 1};
    // The default push, which Crates keeps; the other kinds set their own in the switch.
    float force = 0.12f;
    engine::Template puff;
    switch (p.kind) {
        case PropData::Kind::Crates: {
            // While the stack stands each crate is drawn as one box, the shape its six planks
            // make, in their colours and grain (a twelfth of the faces).
            auto& look = prop.AddComponent<engine::InstancedMeshes>();
            look.color = kWood;
            look.secondColor = kWoodDark;
            look.pattern = engine::Pattern::Wood;
            look.patternScale = 0.4f;
            // The same centre c places both the six planks and the single box drawn for them, so
            // the two coincide. The box belongs to a component on the prop itself and so adds no
            // child piece.
            const float h = Pyramid(p.rows, 1.05f, 1.0f, [&](int n, Vec3 c) {
                Crate(prop, n, c, 1.0f);
                look.copies.push_back({c});
            });
            // Width is one full step per bottom-row item, slightly more than the pieces take up: 3
            // rows give 3.15 against 3.1 of crates.
            extent = {1.05f * static_cast<float>(p.rows), h, 1.0f};
            puff = Puff(engine::ParticleSystem::Look::Debris, {kWood, kWoodDark}, 40, 4);
            break;
        }
        case PropData::Kind::Barrels: {
            const float h = Pyramid(p.rows, 0.68f, 0.9f,
                                    [&](int n, Vec3 c) { Barrel(prop, n, c, 0.62f, 0.9f); });
            extent = {0.68f * static_cast<float>(p.rows), h, 0.7f};
            force = 0.12f;
            puff = Puff(engine::ParticleSystem::Look::Smoke, {{0.8f, 0.78f, 0.72f, 0.8f}}, 14, 2);
            break;
        }
        case PropData::Kind::Hay: {
            const float h =
                Pyramid(p.rows, 1.25f, 0.6f, [&](int n, Vec3 c) { Bale(prop, n, c, 1.2f, 0.6f); });
            extent = {1.25f * static_cast<float>(p.rows), h, 0.6f};
            force = 0.1f;
            puff = Puff(engine::ParticleSystem::Look::Confetti, {kStraw, kStrawDark}, 60, 3);
            break;
        }
        case PropData::Kind::Fence:
            Fence(prop, p.length);
            extent = {p.length, 1.1f, 0.3f};
            force = 0.1f;
            puff = Puff(engine::ParticleSystem::Look::Debris, {kFencePaint, kWood}, 30, 3);
            break;
    }
    // The trigger reaches a little past the pieces, so that the vehicle bursts the prop as it
    // meets it and never runs into still pieces.
    auto& trigger = prop.AddComponent<engine::BoxCollider>();
    trigger.isTrigger = true;
    // Adds 0.4 on each side in x and z and 0.2 above and below. A crate stack of 3 rows, 3.15 x 3
    // x 1, gets a trigger of 3.95 x 3.4 x 1.8.
    trigger.size = extent + Vec3(0.8f, 0.4f, 0.8f);
    // The pieces stand on the prop's origin, so the box is raised by half their height.
    trigger.center = {0, 0.5f * extent.y, 0};
    auto& e = prop.AddComponent<exploder>();
    // A positive force in the level data wins; zero or less falls back to the kind's own value.
    e.debrisForce = p.force > 0 ? p.force : force;
    e.particlesEmitter = puff;
    e.particleEmitterOffset = {0, 0.5f * extent.y, 0};
    return prop;
}

// Unlike the stacks and fences, a gift box is built around its origin, with the floor's underside
// at -0.5, so whoever places it gives its centre and not its foot.
Object& BuildGiftBox(const std::string& name, Color box, Color ribbon, int rewardNo,
                     Object* parent) {
    Object& prop = Object::Create(name, parent);
    const float s = 1.0f, t = 0.07f, h = s * 0.5f - t * 0.5f;
    const auto wall = [&](const char* piece, Vec3 at, Vec3 size, Color c) {
        auto& r = Piece(prop, name + " " + piece, Primitive::Box, at, size, c);
        r.glossiness = 0.5f;
        return &r;
    };
    wall("Floor", {0, -h, 0}, {s, t, s}, box);
    wall("Left", {-h, 0, 0}, {t, s - 2 * t, s}, box);
    wall("Right", {h, 0, 0}, {t, s - 2 * t, s}, box);
    wall("Front", {0, 0, -h}, {s - 2 * t, s - 2 * t, t}, box);
    wall("Back", {0, 0, h}, {s - 2 * t, s - 2 * t, t}, box);
    // The lid's underside is at 0.495 - 0.065 = 0.43, just where the walls end, and it overhangs
    // them by 0.04 on each side.
    wall("Lid", {0, h + 0.03f, 0}, {s + 0.08f, t + 0.06f, s + 0.08f}, box)->emissive =
        box.WithAlpha(0.15f);
    // The ribbon runs round the box on the front and on the side, over the walls.
    wall("Band Front", {0, 0, -h - 0.045f}, {0.18f, s, 0.02f}, ribbon)->emissive =
        ribbon.WithAlpha(0.25f);
    wall("Band Side", {-h - 0.045f, 0, 0}, {0.02f, s, 0.18f}, ribbon)->emissive =
        ribbon.WithAlpha(0.25f);
    // Steps from -1 straight to 1, giving one loop on each side of the middle.
    for (int side = -1; side <= 1; side += 2) {
        auto& loop =
            Piece(prop, name + (side < 0 ? " Bow L" : " Bow R"), Primitive::Torus,
                  {0.15f * static_cast<float>(side), h + 0.18f, 0}, {0.28f, 0.28f, 0.1f}, ribbon);
        loop.axis = engine::Axis::Z;
        loop.emissive = ribbon.WithAlpha(0.3f);
    }
    auto& tap = prop.AddComponent<engine::BoxCollider>();
    // Reaches from -0.55 to 0.85 in height, so the bow on top is covered as well as the box.
    tap.size = {s + 0.1f, s + 0.4f, s + 0.1f};
    tap.center = {0, 0.15f, 0};
    tap.isTrigger = true;
    // The pieces of a neighbouring box fly through this one without setting it off.
    auto& still = prop.AddComponent<engine::Rigidbody>();
    // Kinematic, so gravity and collisions do not move the box while it waits.
    still.SetKinematic(true);
    still.SetCollisionGroup(exploder::kDebrisGroup);
    auto& e = prop.AddComponent<exploder>();
    e.rewardNo = rewardNo;
    e.debrisForce = 0.08f;
    e.debrisForceRadius = 2;
    e.waitBeforeCleanup = 2;
    e.particlesEmitter = Puff(engine::ParticleSystem::Look::Confetti,
                              {box, ribbon, {1, 1, 1, 1}, {1, 0.85f, 0.2f, 1}}, 90, 4);
    e.particleEmitterOffset = {0, 0.3f, 0};
    return prop;
}

}  // namespace game
