// The ground's materials: what a broken field reports, where each material lies on a terrain
// (patches, course surfaces nested in their borders) and which one is under a point.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/ground_material.h"
#include "content/level_data.h"

namespace game {
namespace {

using engine::Vec2;

// A flat 60 m course of grass with a dirt pond of 6 m round (-20, 30), and `surfaces` laid on it.
std::string Level(const std::string& terrain, const std::string& surfaces = "") {
    return R"({"title": "T", "start": {"position": [0, 0, 0]},
        "boundary": {"min": [-30, -10], "max": [30, 50]},
        "terrain": )" +
           terrain + R"(,
        "ground": [{"shape": "box", "position": [20, 0.5, 0], "size": [2, 1, 2], "color": "#336633"})" +
           surfaces + R"(],
        "parking": {"position": [0, 0, 40]},
        "solution": {"points": [[0, 0], [0, 40]]}})";
}

// Sampled every metre, so that the shares between the nodes are near those at the points.
const std::string kGrass =
    R"({"cell": 1, "material": "grass", "materials": [{"material": "mud", "at": [-20, 30], "radius": 6, "blend": 2}]})";
// A gravel border 12 m wide along x = 0, and a dirt track 8 m wide laid on it.
const std::string kTrack =
    R"(, {"name": "Edge", "shape": "plane", "position": [0, 0.01, 20], "size": [12, 0.02, 40], "material": "gravel", "solid": false},
        {"name": "Track", "shape": "plane", "position": [0, 0.02, 20], "size": [8, 0.02, 40], "material": "dirt", "solid": false})";

float Share(const LevelData& l, GroundMaterial m, float x, float z) {
    return l.terrain->materialGrid->SharesAt(x, z)[static_cast<std::size_t>(m)];
}

TEST(GroundMaterials, FaultsNameTheFileTheFieldAndWhatWasExpected) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"unknown material", Level(R"({"material": "lava"})"),
         "level_05.json: terrain.material: expected one of \"dirt\", \"gravel\", \"grass\""},
        {"patches on no ground", Level(R"({"materials": [{"material": "mud"}]})"),
         "level_05.json: terrain.material: expected the terrain's own material under its patches"},
        {"patch without material", Level(R"({"material": "sand", "materials": [{"radius": 4}]})"),
         "level_05.json: terrain.materials[0].material: expected one of the ground materials"},
        {"cover beyond all", Level(R"({"material": "sand", "materials": [{"material": "dirt",
         "cover": 2}]})"),
         "level_05.json: terrain.materials[0].cover: expected a number from 0 to 1, found 2"},
        {"a cliff of gravel", Level(R"({"material": "sand", "materials": [{"material": "gravel",
         "steeper": 95}]})"),
         "level_05.json: terrain.materials[0].steeper: expected a number from 0 to 89"},
        {"surface of cheese", Level(kGrass, R"(, {"shape": "plane", "position": [0, 0, 0],
         "size": [1, 0.02, 1], "material": "cheese", "solid": false})"),
         "level_05.json: ground[1].material: expected one of \"dirt\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ParseLevel(c.text, "level_05.json", error));
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

// Each point of the ground by what it should be made of: the track inside its outline, its
// border between the two outlines and just past the border (the seam at each edge lies within
// one material), the mud pond, the grass everywhere else.
TEST(GroundMaterials, ATrackLaidOnItsBorderKeepsTheBordersMaterialRoundIt) {
    std::string error;
    const auto level = ParseLevel(Level(kGrass, kTrack), "level_05.json", error);
    ASSERT_TRUE(level) << error;
    ASSERT_TRUE(level->terrain->materialGrid);
    struct Point {
        const char* where;
        Vec2 at;
        GroundMaterial material;
    };
    const Point points[] = {
        {"on the track", {1, 20}, GroundMaterial::Dirt},
        {"at the track's edge", {4, 20}, GroundMaterial::Dirt},
        {"on the border", {5.2f, 20}, GroundMaterial::Gravel},
        {"just past the border", {6.8f, 20}, GroundMaterial::Gravel},
        {"in the pond", {-20, 30}, GroundMaterial::Mud},
        {"in the field", {20, 30}, GroundMaterial::Grass},
        {"beyond the track's end", {0, 48}, GroundMaterial::Grass},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.where);
        EXPECT_GT(Share(*level, p.material, p.at.x, p.at.y), 0.5f);
        EXPECT_EQ(GroundMaterialAt(*level, p.at.x, p.at.y), p.material);
    }
    // The shares of a node always make one.
    for (const auto& node : level->terrain->materialGrid->shares) {
        float sum = 0;
        for (float s : node)
            sum += s;
        ASSERT_NEAR(sum, 1, 1e-4);
    }
}

TEST(GroundMaterials, PatchesBlendIntoTheGroundUnderThem) {
    std::string error;
    const auto level = ParseLevel(Level(kGrass), "level_05.json", error);
    ASSERT_TRUE(level) << error;
    // Inside the pond's radius, across its blend, and beyond it.
    EXPECT_GT(Share(*level, GroundMaterial::Mud, -20, 35.5f), 0.95f);
    const float between = Share(*level, GroundMaterial::Mud, -20, 37);
    EXPECT_GT(between, 0.2f);
    EXPECT_LT(between, 0.8f);
    EXPECT_LT(Share(*level, GroundMaterial::Mud, -20, 39), 0.05f);
    // Patches scattered by a noise cover about their share of the ground.
    const auto patchy = ParseLevel(
        Level(
            R"({"material": "sand", "materials": [{"material": "gravel", "cover": 0.3, "size": 12}]})"),
        "level_05.json", error);
    ASSERT_TRUE(patchy) << error;
    int gravel = 0, all = 0;
    for (const auto& node : patchy->terrain->materialGrid->shares) {
        gravel += node[static_cast<std::size_t>(GroundMaterial::Gravel)] > 0.5f;
        ++all;
    }
    EXPECT_GT(gravel, all / 10);
    EXPECT_LT(gravel, all / 2);
}

TEST(GroundMaterials, ALevelWithoutMaterialsHasNoneUnderfoot) {
    std::string error;
    const auto level = ParseLevel(Level(R"({"color": "#336633"})"), "level_05.json", error);
    ASSERT_TRUE(level) << error;
    EXPECT_FALSE(level->terrain->materialGrid);
    EXPECT_FALSE(GroundMaterialAt(*level, 0, 10));
}

// A course surface of a material is drawn with the ground pattern in that material's colour and
// detail, whatever colour the file gives it.
TEST(GroundMaterials, ASurfaceOfAMaterialIsDrawnAsThatMaterial) {
    std::string error;
    const auto level = ParseLevel(Level(kGrass, kTrack), "level_05.json", error);
    ASSERT_TRUE(level) << error;
    const ShapeData& track = level->ground.back();
    EXPECT_EQ(track.pattern, engine::Pattern::Ground);
    const engine::Vec4 detail = LookOf(GroundMaterial::Dirt).detail;
    EXPECT_EQ(track.secondColor, engine::Color(detail.x, detail.y, detail.z, detail.w));
}

}  // namespace
}  // namespace game
