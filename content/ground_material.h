#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/height_grid.h"
#include "engine/core/math.h"
#include "engine/ui/color.h"

namespace game {

class JsonReader;
struct LevelData;
struct ShapeData;
struct TerrainData;

// What the ground is made of where it is not a built piece.
enum class GroundMaterial { Dirt, Gravel, Grass, Sand, Snow, Mud, Tarmac };
inline constexpr int kGroundMaterials = 7;

// How a material looks and what the tyres make of it.
struct GroundLook {
    engine::Color color;      // its colour
    engine::Color variation;  // the colour it drifts to over tens of metres
    // How strongly each channel of the ground detail shows (engine/render/ground_detail.h):
    // blades, pebbles, ripples and clods, grain.
    engine::Vec4 detail{0};
    float gloss = 0.05f;
    engine::Color dust = engine::Color::clear;  // what the wheels throw up (clear: nothing)
    bool marks = false;                         // keeps the tyres' marks
};

// Metres the ground detail's texture spans before it repeats.
inline constexpr float kGroundDetailMetres = 6;

// The material names of the level files, in the order of GroundMaterial.
const std::vector<std::string>& GroundMaterialNames();
const GroundLook& LookOf(GroundMaterial m);
// The colour a material shows at x, z: its colour drifting to its variation by a slow noise,
// the same on the terrain and on a course surface laid on it.
engine::Color GroundColourAt(GroundMaterial m, float x, float z);

// Where a terrain is of another material than its own: a disc (`at` and `radius`), patches
// scattered where a rolling noise of `size` metres lies in its top `cover` share, or the ground
// steeper than `steeper` degrees; each blending into what is under it over `blend` metres.
struct MaterialPatchData {
    GroundMaterial material = GroundMaterial::Dirt;
    std::optional<engine::Vec2> at;
    float radius = 10;
    float cover = 0;  // 0 to 1
    float size = 30;
    std::uint32_t seed = 1;
    float steeper = 0;  // degrees; 0: not by slope
    float blend = 4;
};

// The share of each material at every node of a terrain's grid (the grid of its heights).
struct MaterialGrid {
    int columns = 0, rows = 0;
    float spacing = 1;
    engine::Vec2 origin{0};
    std::vector<std::array<float, kGroundMaterials>> shares;

    const std::array<float, kGroundMaterials>& Node(int i, int j) const;
    // The shares at x, z, between the nodes around it.
    std::array<float, kGroundMaterials> SharesAt(float x, float z) const;
};

// Reads a terrain's "material" and "materials" (its patches); throws ContentError naming the
// file and the field.
void ReadTerrainMaterials(const JsonReader& r, TerrainData& t);
// The material of a piece ("material": a course surface or a ground box), or none.
std::optional<GroundMaterial> ReadPieceMaterial(const JsonReader& r);

// How far past its outline a course surface's material lies on the terrain in full, and over
// how many metres beyond that it blends away: the seam at its edge is between one material.
inline constexpr float kSurfaceMaterialMargin = 1.0f;
inline constexpr float kSurfaceMaterialBlend = 3.0f;

// The terrain's materials at its nodes: its own, the patches in their order, then the course
// surfaces of a material laid on it (level.ground, draped), each over what came before.
// Null when the terrain has no material of its own.
std::shared_ptr<const MaterialGrid> MakeMaterialGrid(const LevelData& level);

// The material under x, z: the topmost course surface of a material there, else the terrain's
// most of, else none (a level without materials).
std::optional<GroundMaterial> GroundMaterialAt(const LevelData& level, float x, float z);

// The outline of a course surface seen from above: a turned rectangle, or a disc of 24 sides.
std::vector<engine::Vec2> SurfaceOutline(const ShapeData& s);

}  // namespace game
