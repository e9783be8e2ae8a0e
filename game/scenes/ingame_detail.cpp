// A level's detail: plants, rocks, fences and kerbs. Each kind is drawn as copies, one set of
// shapes a kind for the whole level, with a collider alone for each solid item; an obstacle is
// an object of its own with its shapes and its collider, so that a crash hides the one it hit.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/level_data.h"
#include "engine/core/object.h"
#include "engine/physics/colliders.h"
#include "engine/render/instanced_meshes.h"
#include "engine/render/mesh_renderer.h"
#include "game/progress/game_settings.h"
#include "game/scenes/ingame_builders.h"

namespace game {
namespace {

using engine::Color;
using engine::Primitive;
using engine::Quat;
using engine::Vec3;

// One shape of a kind at scale 1, standing on the ground at the item's place.
struct Part {
    const char* name;
    Primitive primitive;
    Vec3 size;
    Vec3 centre;
    Color color;
    float drawDistance;  // a trunk is lost in its crown from afar
    bool shadow = true;
};

constexpr Color Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
            1};
}

const std::vector<Part>& PartsOf(DetailKind kind) {
    static const std::vector<Part> tree{
        {"Trunk", Primitive::Cylinder, {0.35f, 2.4f, 0.35f}, {0, 1.2f, 0}, Hex(0x6B4A2F), 50},
        {"Crown", Primitive::Sphere, {3.2f, 2.9f, 3.2f}, {0, 3.5f, 0}, Hex(0x3E7D34), 240}};
    static const std::vector<Part> pine{
        {"Trunk", Primitive::Cylinder, {0.3f, 1.8f, 0.3f}, {0, 0.9f, 0}, Hex(0x5E4028), 50},
        {"Crown", Primitive::Cone, {2.6f, 5.2f, 2.6f}, {0, 4.1f, 0}, Hex(0x2D6A3A), 240}};
    static const std::vector<Part> snowPine{
        {"Trunk", Primitive::Cylinder, {0.3f, 1.8f, 0.3f}, {0, 0.9f, 0}, Hex(0x5E4028), 50},
        {"Crown", Primitive::Cone, {2.6f, 5.2f, 2.6f}, {0, 4.1f, 0}, Hex(0x2F5D46), 240},
        {"Snow", Primitive::Cone, {1.5f, 2.2f, 1.5f}, {0, 5.8f, 0}, Hex(0xF4F7FA), 160}};
    static const std::vector<Part> bush{
        {"Bush", Primitive::Sphere, {1.6f, 1.1f, 1.6f}, {0, 0.4f, 0}, Hex(0x4C8A3A), 90}};
    static const std::vector<Part> shrub{
        {"Shrub", Primitive::Sphere, {1.5f, 0.9f, 1.5f}, {0, 0.3f, 0}, Hex(0x7F8A45), 90}};
    static const std::vector<Part> rock{
        {"Rock", Primitive::Sphere, {1.6f, 1.0f, 1.3f}, {0, 0.25f, 0}, Hex(0x8D8A84), 110}};
    // Runs: the size's z is along the run, times its length; posts stand at both of its ends.
    static const std::vector<Part> fence{
        {"Post", Primitive::Box, {0.14f, 1.1f, 0.14f}, {0, 0.55f, 0}, Hex(0x7A5230), 120},
        {"Rail", Primitive::Box, {0.07f, 0.14f, 1}, {0, 0.5f, 0}, Hex(0x8D6239), 120},
        {"Rail", Primitive::Box, {0.07f, 0.14f, 1}, {0, 0.95f, 0}, Hex(0x8D6239), 120}};
    static const std::vector<Part> kerb{
        {"Kerb", Primitive::Box, {0.5f, 0.16f, 1}, {0, 0.08f, 0}, Hex(0xE8E8E8), 100, false}};
    switch (kind) {
        case DetailKind::Tree:
            return tree;
        case DetailKind::Pine:
            return pine;
        case DetailKind::SnowPine:
            return snowPine;
        case DetailKind::Bush:
            return bush;
        case DetailKind::Shrub:
            return shrub;
        case DetailKind::Rock:
            return rock;
        case DetailKind::Fence:
            return fence;
        case DetailKind::Kerb:
            return kerb;
    }
    return tree;
}

constexpr Color kKerbRed = Hex(0xD23A2E);

// A shade of the part's colour of its own for each item (a forest of one green looks painted).
Color Shade(Color c, std::size_t item, DetailKind kind) {
    std::uint32_t h = static_cast<std::uint32_t>(item) * 2654435761u ^ 0x5bd1e995u;
    h ^= h >> 15;
    const float t = static_cast<float>(h & 0xffff) / 65535.0f;
    const float f = kind == DetailKind::Fence ? 1 : 0.88f + 0.24f * t;
    return {std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f), c.a};
}

Quat TurnOf(const DetailItem& item) {
    Quat q = glm::angleAxis(glm::radians(item.yaw), Vec3(0, 1, 0));
    if (item.tilt != 0) q = q * glm::angleAxis(glm::radians(item.tilt), Vec3(1, 0, 0));
    return q;
}

// The copies of one item's parts: a point's parts at its scale, a run's along its length (a
// kerb in blocks of a metre, red and white by turns; a fence's posts at both ends).
struct Copy {
    std::size_t part;
    engine::InstancedMeshes::Copy copy;
};

void CopiesOf(DetailKind kind, const DetailItem& item, std::size_t index, std::vector<Copy>& out) {
    const std::vector<Part>& parts = PartsOf(kind);
    const Quat turn = TurnOf(item);
    const auto at = [&](Vec3 local) { return item.position + turn * local; };
    if (!IsDetailRun(kind)) {
        for (std::size_t p = 0; p < parts.size(); ++p) {
            const Part& part = parts[p];
            out.push_back({p,
                           {at(part.centre * item.scale), turn, Vec3(item.scale),
                            Shade(part.color, index, kind)}});
        }
        return;
    }
    const float length = std::max(item.length, 0.5f);
    if (kind == DetailKind::Kerb) {
        const int blocks = std::max(1, static_cast<int>(std::round(length)));
        const float block = length / static_cast<float>(blocks);
        for (int b = 0; b < blocks; ++b) {
            const float along = (static_cast<float>(b) + 0.5f) * block - length / 2;
            out.push_back(
                {0,
                 {at(parts[0].centre + Vec3(0, 0, along)), turn, Vec3(1, 1, block * 0.96f),
                  (b + static_cast<int>(index)) % 2 ? kKerbRed : parts[0].color}});
        }
        return;
    }
    for (float end : {-0.5f, 0.5f})
        out.push_back({0, {at(parts[0].centre + Vec3(0, 0, end * length)), turn, Vec3(1), {}}});
    for (std::size_t p = 1; p < parts.size(); ++p)
        out.push_back({p, {at(parts[p].centre), turn, Vec3(1, 1, length), {}}});
}

// The group's copies drawn, one InstancedMeshes a part (every `every`th item of the group).
void DrawCopies(const DetailGroupData& group, engine::Object& holder, std::size_t every) {
    const std::vector<Part>& parts = PartsOf(group.kind);
    std::vector<engine::InstancedMeshes*> looks;
    for (const Part& part : parts) {
        engine::Object& o = engine::Object::Create(part.name, &holder);
        auto& im = o.AddComponent<engine::InstancedMeshes>();
        im.primitive = part.primitive;
        im.size = part.size;
        im.color = part.color;
        // What stands beyond the boundary is seen from afar: its shadows would not show.
        im.castShadows = part.shadow && !group.beyond;
        im.drawDistance = part.drawDistance;
        im.glossiness = 0.1f;
        im.rough = true;
        looks.push_back(&im);
    }
    std::vector<Copy> copies;
    for (std::size_t i = 0; i < group.items.size(); i += every)
        CopiesOf(group.kind, group.items[i], i, copies);
    for (const Copy& c : copies)
        looks[c.part]->copies.push_back(c.copy);
}

// The collider round what a vehicle meets of an item: a trunk, a bush or a rock where it
// stands, a run along its length.
void AddCollider(DetailKind kind, const DetailItem& item, engine::Object& o) {
    auto& box = o.AddComponent<engine::BoxCollider>();
    const float s = item.scale;
    switch (kind) {
        case DetailKind::Tree:
        case DetailKind::Pine:
        case DetailKind::SnowPine:
            box.size = Vec3(0.45f * s, 3 * s, 0.45f * s);
            break;
        case DetailKind::Bush:
        case DetailKind::Shrub:
            box.size = Vec3(1.2f, 0.9f, 1.2f) * s;
            break;
        case DetailKind::Rock:
            box.size = Vec3(1.4f, 0.9f, 1.1f) * s;
            break;
        case DetailKind::Fence:
            box.size = {0.2f, 1.1f, std::max(item.length, 0.5f)};
            break;
        case DetailKind::Kerb:
            box.size = {0.5f, 0.16f, std::max(item.length, 0.5f)};
            break;
    }
    box.center = {0, box.size.y / 2, 0};
}

std::string ItemName(DetailKind kind, std::size_t index) {
    return DetailKindNames()[static_cast<std::size_t>(kind)] + " " + std::to_string(index + 1);
}

// An obstacle: its shapes and its collider on an object tagged "Obstacle", which a crash
// hides.
void BuildObstacle(const DetailGroupData& group, const DetailItem& item, std::size_t index,
                   engine::Object& holder) {
    engine::Object& o = engine::Object::Create(ItemName(group.kind, index), &holder);
    o.tag = "Obstacle";
    std::vector<Copy> copies;
    CopiesOf(group.kind, item, index, copies);
    const std::vector<Part>& parts = PartsOf(group.kind);
    for (const Copy& c : copies) {
        engine::Object& shape = engine::Object::Create(parts[c.part].name, &o);
        shape.SetPosition(c.copy.position);
        shape.SetRotation(c.copy.rotation);
        auto& r = shape.AddComponent<engine::MeshRenderer>();
        r.primitive = parts[c.part].primitive;
        r.size = parts[c.part].size * c.copy.scale;
        r.color = c.copy.color.value_or(parts[c.part].color);
        r.castShadows = parts[c.part].shadow;
        r.glossiness = 0.1f;
        r.rough = true;
    }
    engine::Object& body = engine::Object::Create("Collider", &o);
    body.SetPosition(item.position);
    body.SetRotation(glm::angleAxis(glm::radians(item.yaw), Vec3(0, 1, 0)));
    AddCollider(group.kind, item, body);
}

}  // namespace

void BuildDetail(const LevelData& level, engine::Object& root) {
    if (level.detail.empty()) return;
    engine::Object& detail = engine::Object::Create("Detail", &root);
    // The light graphics draw every other item of those nothing collides with.
    const std::size_t every =
        GameSettings::GraphicsQuality() == GameSettings::Quality::Light ? 2 : 1;
    for (const DetailGroupData& group : level.detail) {
        engine::Object& holder = engine::Object::Create(
            DetailKindNames()[static_cast<std::size_t>(group.kind)], &detail);
        if (group.collider == DetailCollider::Obstacle) {
            for (std::size_t i = 0; i < group.items.size(); ++i)
                BuildObstacle(group, group.items[i], i, holder);
            continue;
        }
        const bool solid = group.collider == DetailCollider::Solid;
        DrawCopies(group, holder, solid ? 1 : every);
        if (!solid) continue;
        for (std::size_t i = 0; i < group.items.size(); ++i) {
            const DetailItem& item = group.items[i];
            engine::Object& o = engine::Object::Create(ItemName(group.kind, i), &holder);
            o.SetPosition(item.position);
            o.SetRotation(glm::angleAxis(glm::radians(item.yaw), Vec3(0, 1, 0)));
            AddCollider(group.kind, item, o);
        }
    }
}

}  // namespace game
