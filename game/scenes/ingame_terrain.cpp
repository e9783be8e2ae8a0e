// The relief of a level: the ground as one drawn mesh on its height-field collider, and the
// course surfaces laid on it, one mesh for each look they share.
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "content/level_data.h"
#include "engine/core/object.h"
#include "engine/physics/height_field.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/terrain_mesh.h"
#include "game/scenes/ingame_builders.h"

namespace game {
namespace {

using engine::Vec2;

// The outline of a surface seen from above: a turned rectangle, or a disc of 24 sides.
std::vector<Vec2> Outline(const ShapeData& s) {
    std::vector<Vec2> pts;
    const Vec2 c{s.position.x, s.position.z};
    if (s.primitive == engine::Primitive::Cylinder) {
        constexpr int kSides = 24;
        for (int k = 0; k < kSides; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / kSides;
            pts.push_back(c + Vec2(0.5f * s.size.x * std::cos(a), 0.5f * s.size.z * std::sin(a)));
        }
        return pts;
    }
    const float cy = std::cos(glm::radians(s.rotation.y)),
                sy = std::sin(glm::radians(s.rotation.y));
    const float hx = 0.5f * s.size.x, hz = 0.5f * s.size.z;
    for (const Vec2 d : {Vec2(-hx, -hz), Vec2(hx, -hz), Vec2(hx, hz), Vec2(-hx, hz)})
        pts.push_back(c + Vec2(cy * d.x + sy * d.y, -sy * d.x + cy * d.y));
    return pts;
}

engine::MeshRenderer& DrawModel(engine::Object& o, std::shared_ptr<const engine::ModelMesh> mesh,
                                engine::Color color, engine::Color second, engine::Pattern pattern,
                                float scale) {
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.SetModel(std::move(mesh));
    r.color = color;
    r.secondColor = second;
    r.pattern = pattern;
    r.patternScale = scale;
    r.castShadows = false;
    return r;
}

// What surfaces share to be drawn as one.
using Look = std::tuple<float, float, float, float, float, float, float, float, int, float, float,
                        float, float, float>;

Look LookOf(const ShapeData& s) {
    return {s.color.r,       s.color.g,       s.color.b,
            s.color.a,       s.secondColor.r, s.secondColor.g,
            s.secondColor.b, s.secondColor.a, static_cast<int>(s.pattern),
            s.patternScale,  s.emissive.r,    s.emissive.g,
            s.emissive.b,    s.emissive.a};
}

// The drawn ground; when its outline lies at one height all round (the rim brings it down to
// 0) it is the floor the lite sky's skirt starts from.
std::shared_ptr<const engine::ModelMesh> TerrainModel(const engine::HeightGrid& grid) {
    auto fitted = engine::ModelMesh::Fit(engine::TerrainMesh(grid));
    if (!fitted) return nullptr;
    const float edge = grid.Node(0, 0);
    bool level = true;
    for (int i = 0; i < grid.columns && level; ++i)
        level = std::abs(grid.Node(i, 0) - edge) < 1e-4f &&
                std::abs(grid.Node(i, grid.rows - 1) - edge) < 1e-4f;
    for (int j = 0; j < grid.rows && level; ++j)
        level = std::abs(grid.Node(0, j) - edge) < 1e-4f &&
                std::abs(grid.Node(grid.columns - 1, j) - edge) < 1e-4f;
    if (!level) return fitted;
    auto mesh = std::make_shared<engine::ModelMesh>(*fitted);
    mesh->edgeHeight = edge;
    return mesh;
}

}  // namespace

void BuildTerrain(const LevelData& level, engine::Object& ground) {
    if (!level.terrain || !level.terrain->heights) return;
    const TerrainData& t = *level.terrain;
    const engine::HeightGrid& grid = *t.heights;

    engine::Object& land = engine::Object::Create("Terrain", &ground);
    land.AddComponent<engine::HeightFieldCollider>().grid = t.heights;
    DrawModel(land, TerrainModel(grid), t.color, t.secondColor, t.pattern, t.patternScale);

    // The surfaces in the order of the file, so that the later of two looks lies higher where
    // they overlap (each keeps its own height above the ground).
    std::map<Look, std::size_t> groupOf;
    std::vector<std::pair<const ShapeData*, engine::MeshData>> groups;
    for (const ShapeData& s : level.ground) {
        if (!s.draped) continue;
        const Look look = LookOf(s);
        auto it = groupOf.find(look);
        if (it == groupOf.end()) {
            it = groupOf.emplace(look, groups.size()).first;
            groups.emplace_back(&s, engine::MeshData{});
        }
        const float lift = s.position.y - grid.HeightAt(s.position.x, s.position.z);
        engine::AddDrapedPatch(grid, Outline(s), lift, groups[it->second].second);
    }
    for (std::size_t k = 0; k < groups.size(); ++k) {
        const ShapeData& s = *groups[k].first;
        auto mesh = engine::ModelMesh::Fit(std::move(groups[k].second));
        if (!mesh) continue;
        engine::Object& o = engine::Object::Create("Surface " + std::to_string(k + 1), &ground);
        DrawModel(o, std::move(mesh), s.color, s.secondColor, s.pattern, s.patternScale).emissive =
            s.emissive;
    }
}

}  // namespace game
