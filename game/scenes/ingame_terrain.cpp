// The relief of a level: the ground as one drawn mesh on its height-field collider, and the
// course surfaces laid on it, one mesh for each look they share.
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "content/ground_material.h"
#include "content/level_data.h"
#include "engine/core/object.h"
#include "engine/physics/height_field.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/terrain_mesh.h"
#include "game/scenes/ingame_builders.h"

namespace game {
namespace {

using engine::Vec2;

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

// The ground's materials painted on a mesh by the vertex: each vertex's colour and gloss and the
// detail its materials show, blended as the shares there say (one material where `shares` is
// null).
void PaintMaterials(engine::MeshData& mesh, const MaterialGrid* shares, GroundMaterial only) {
    mesh.paint.resize(mesh.vertices.size());
    mesh.detail.resize(mesh.vertices.size());
    for (std::size_t k = 0; k < mesh.vertices.size(); ++k) {
        const engine::Vec3 p = mesh.vertices[k].position;
        std::array<float, kGroundMaterials> share{};
        if (shares) {
            share = shares->SharesAt(p.x, p.z);
        } else {
            share[static_cast<std::size_t>(only)] = 1;
        }
        engine::Vec3 colour(0);
        engine::Vec4 detail(0);
        float gloss = 0;
        for (int m = 0; m < kGroundMaterials; ++m) {
            const float w = share[static_cast<std::size_t>(m)];
            if (w <= 0) continue;
            const auto material = static_cast<GroundMaterial>(m);
            const engine::Color c = GroundColourAt(material, p.x, p.z);
            colour += engine::Vec3(c.r, c.g, c.b) * w;
            detail += LookOf(material).detail * w;
            gloss += LookOf(material).gloss * w;
        }
        mesh.paint[k].color = colour;
        mesh.paint[k].gloss = gloss;
        mesh.detail[k] = detail;
    }
}

engine::Color DetailColour(GroundMaterial m) {
    const engine::Vec4 d = LookOf(m).detail;
    return {d.x, d.y, d.z, d.w};
}

// The drawn ground; when its outline lies at one height all round (the rim brings it down to
// 0) it is the floor the lite sky's skirt starts from.
std::shared_ptr<const engine::ModelMesh> TerrainModel(const TerrainData& t) {
    const engine::HeightGrid& grid = *t.heights;
    engine::MeshData mesh = engine::TerrainMesh(grid);
    if (t.materialGrid) PaintMaterials(mesh, t.materialGrid.get(), *t.material);
    auto fitted = engine::ModelMesh::Fit(std::move(mesh));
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
    auto model = std::make_shared<engine::ModelMesh>(*fitted);
    model->edgeHeight = edge;
    return model;
}

}  // namespace

void BuildTerrain(const LevelData& level, engine::Object& ground) {
    if (!level.terrain || !level.terrain->heights) return;
    const TerrainData& t = *level.terrain;
    const engine::HeightGrid& grid = *t.heights;

    // The surfaces in the order of the file, so that the later of two looks lies higher where
    // they overlap (each keeps its own height above the ground). Those of a material are one
    // mesh a material, painted by the vertex as the terrain is, so that their edges meet it in
    // one colour.
    std::map<Look, std::size_t> groupOf;
    std::map<GroundMaterial, std::size_t> materialGroupOf;
    std::vector<std::pair<const ShapeData*, engine::MeshData>> groups;
    for (const ShapeData& s : level.ground) {
        if (!s.draped) continue;
        std::size_t group = groups.size();
        if (s.material) {
            group = materialGroupOf.emplace(*s.material, groups.size()).first->second;
        } else {
            group = groupOf.emplace(LookOf(s), groups.size()).first->second;
        }
        if (group == groups.size()) groups.emplace_back(&s, engine::MeshData{});
        const float lift = s.position.y - grid.HeightAt(s.position.x, s.position.z);
        engine::AddDrapedPatch(grid, SurfaceOutline(s), lift, groups[group].second);
    }
    for (std::size_t k = 0; k < groups.size(); ++k) {
        const ShapeData& s = *groups[k].first;
        engine::MeshData& mesh = groups[k].second;
        if (s.material) PaintMaterials(mesh, nullptr, *s.material);
        auto model = engine::ModelMesh::Fit(std::move(mesh));
        if (!model) continue;
        engine::Object& o = engine::Object::Create("Surface " + std::to_string(k + 1), &ground);
        if (s.material) {
            DrawModel(o, std::move(model), engine::Color::white, s.secondColor,
                      engine::Pattern::Ground, s.patternScale);
        } else {
            DrawModel(o, std::move(model), s.color, s.secondColor, s.pattern, s.patternScale)
                .emissive = s.emissive;
        }
    }
    // The ground after what lies on it: merged into one buffer with them, it is drawn after
    // them and hidden where they are.
    engine::Object& land = engine::Object::Create("Terrain", &ground);
    land.AddComponent<engine::HeightFieldCollider>().grid = t.heights;
    if (t.materialGrid) {
        DrawModel(land, TerrainModel(t), engine::Color::white, DetailColour(*t.material),
                  engine::Pattern::Ground, kGroundDetailMetres);
    } else {
        DrawModel(land, TerrainModel(t), t.color, t.secondColor, t.pattern, t.patternScale);
    }
}

}  // namespace game
