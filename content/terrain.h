#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "content/ground_material.h"
#include "engine/core/height_grid.h"
#include "engine/core/math.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/color.h"

namespace game {

class JsonReader;
struct LevelData;

// A round hill (a dip with a negative height), or with `to` a bank along the segment from `at`:
// a smooth bump that comes down to nothing `radius` metres from the point or the segment.
struct HillData {
    engine::Vec2 at{0};  // x, z
    std::optional<engine::Vec2> to;
    float radius = 20;
    float height = 3;
};

// A flattened area: within `radius` metres of `at` the ground is level (or, tilted, a plane that
// keeps the slope the hills have there, before any levelling), blending into the ground around
// over `blend` metres. Its height is `height` when given, else the height the ground has come to
// at `at` (the course's, where it is levelled).
struct FlatData {
    engine::Vec2 at{0};
    float radius = 0;  // 0: no flattening
    float blend = 8;
    std::optional<float> height;
    bool tilt = false;
};

// Heights given by hand: row r runs along x from `min`, `cell` metres from one number to the
// next, and lies r * cell metres along z; the ground between them is smooth.
struct HeightRowsData {
    engine::Vec2 min{0};
    float cell = 10;
    std::vector<std::vector<float>> rows;
};

// The relief of a level: heights made from a few numbers (rolling ground from a seed, hills and
// banks, flattened areas round the start, the bay and along the solution path) or from a grid
// given by hand, sampled on a grid of `cell` metres over the course and `margin` beyond its
// boundary. In a level with terrain every placed thing stands on the ground: the y of its
// position is its height above the ground under it.
struct TerrainData {
    std::uint32_t seed = 1;
    float amplitude = 0;    // metres the rolling ground rises and falls about its middle
    float wavelength = 60;  // metres from crest to crest of the broadest rolls
    int octaves = 3;        // rolls on rolls, each half the size and height of the one before
    std::optional<HeightRowsData> rows;
    std::vector<HillData> hills;
    std::vector<FlatData> flats;
    FlatData start{{0, 0}, 6, 8, std::nullopt, false};
    FlatData bay{{0, 0}, -1, 8, std::nullopt, false};  // radius -1: the bay's own and 1.5 m
    float courseWidth = 0;  // metres levelled across the solution path (0: none)
    float courseBlend = 8;

    std::optional<engine::Vec2> areaMin, areaMax;  // default: the boundary and the margin
    float cell = 3;                                // metres between the grid's points
    float margin = 10;
    float rim = 12;  // metres inside the area's edge over which the ground comes down to 0

    engine::Color color{0.43f, 0.67f, 0.27f, 1};
    engine::Color secondColor{0.43f, 0.67f, 0.27f, 1};
    engine::Pattern pattern = engine::Pattern::Grass;
    float patternScale = 6;
    // What the ground is made of (content/ground_material.h), in place of its colour and
    // pattern: its own material, patches of others, and the course surfaces' laid on it.
    std::optional<GroundMaterial> material;
    std::vector<MaterialPatchData> materials;

    // Made when the level is read.
    std::shared_ptr<const engine::HeightGrid> heights;
    std::shared_ptr<const MaterialGrid> materialGrid;  // with a material of its own
};

// What a terrain may ask for, so that a level loads in a moment: points along each side of the
// grid, hills and flat areas, and the solution path it levels the ground along.
inline constexpr int kMaxTerrainSide = 512;
inline constexpr int kMaxTerrainFeatures = 64;
inline constexpr int kMaxCoursePoints = 1000;
inline constexpr float kMaxCourseLength = 20000;  // metres

// Reads a level's "terrain" object; throws ContentError naming the file and the field.
TerrainData ReadTerrain(const JsonReader& r);

// Makes the level's heights from its terrain and stands everything of the level on them (see
// TerrainData). `r` is the terrain's object, for the messages; throws ContentError.
void LayOnTerrain(LevelData& level, const JsonReader& r);

// The heights of a terrain over its grid, before anything stands on them (tests and tools):
// `start`, `bay` and `path` are where the start, the bay and the solution path lie.
engine::HeightGrid MakeHeights(const TerrainData& t, engine::Vec2 areaMin, engine::Vec2 areaMax,
                               engine::Vec2 start, engine::Vec2 bay, float bayRadius,
                               const std::vector<engine::Vec2>& path);

// The rolling ground of a seed at x, z: from -1 to 1 (about), the octaves' sum.
double RollingNoise(std::uint32_t seed, int octaves, double wavelength, double x, double z);

}  // namespace game
