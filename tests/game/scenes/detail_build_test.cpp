// A level's detail in the scene: each kind drawn as copies with a collider alone for a solid
// item, an obstacle an object of its own tagged "Obstacle", and the light graphics thinning
// only what nothing collides with.
#include <gtest/gtest.h>

#include <string>

#include "content/level_data.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/colliders.h"
#include "engine/prefs/prefs.h"
#include "engine/render/instanced_meshes.h"
#include "engine/render/mesh_renderer.h"
#include "game/progress/game_settings.h"
#include "game/scenes/ingame_builders.h"

namespace game {
namespace {

using engine::Object;

// Ten bushes drawn only, four solid rocks and two obstacle rocks, far from the short path.
LevelData Level() {
    const std::string text = R"({"title": "T", "start": {"position": [0, 0, 0]},
        "ground": [{"shape": "box", "position": [0, -0.5, 0], "size": [200, 1, 200], "color": "#4C9A3A"}],
        "parking": {"position": [0, 0, 20]},
        "solution": {"points": [[0, 0], [0, 20]]},
        "detail": {"groups": [
          {"kind": "bush", "at": [[40, 0], [42, 0], [44, 0], [46, 0], [48, 0], [40, 4], [42, 4], [44, 4], [46, 4], [48, 4]]},
          {"kind": "rock", "at": [[-40, 0], [-42, 0], [-44, 0], [-46, 0]], "collider": "solid"},
          {"kind": "rock", "at": [[-40, 30], [-44, 30]], "collider": "obstacle"}]}})";
    std::string error;
    auto l = ParseLevel(text, "level_04.json", error);
    EXPECT_TRUE(l) << error;
    return l ? *l : LevelData{};
}

class DetailBuildTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Prefs::Use(nullptr); }
    void TearDown() override { engine::Prefs::Use(nullptr); }

    // The copies and the colliders of the group built under the object of its kind.
    struct Built {
        std::size_t copies = 0, colliders = 0, renderers = 0, obstacles = 0;
    };
    Built Of(const Object& root, std::size_t group) {
        const Object& detail = *root.Children().front();
        const Object& holder = *detail.Children().at(group);
        Built b;
        for (auto* im : holder.GetComponentsInChildren<engine::InstancedMeshes>())
            b.copies += im->copies.size();
        b.colliders = holder.GetComponentsInChildren<engine::BoxCollider>().size();
        b.renderers = holder.GetComponentsInChildren<engine::MeshRenderer>().size();
        for (const auto& child : holder.Children())
            b.obstacles += child->CompareTag("Obstacle");
        return b;
    }
    engine::Engine engine;
};

TEST_F(DetailBuildTest, DrawnItemsAreCopiesSolidOnesHaveCollidersObstaclesAreTagged) {
    const LevelData l = Level();
    ASSERT_EQ(l.detail.size(), 3u);
    Object& root = Object::Create("Level");
    BuildDetail(l, root);
    const Built bushes = Of(root, 0), solid = Of(root, 1), obstacles = Of(root, 2);
    EXPECT_EQ(bushes.copies, 10u);
    EXPECT_EQ(bushes.colliders, 0u);
    EXPECT_EQ(solid.copies, 4u);
    EXPECT_EQ(solid.colliders, 4u);
    EXPECT_EQ(solid.renderers, 0u) << "a solid item is drawn with its kind's copies";
    EXPECT_EQ(obstacles.copies, 0u);
    EXPECT_EQ(obstacles.obstacles, 2u);
    EXPECT_EQ(obstacles.colliders, 2u);
    EXPECT_EQ(obstacles.renderers, 2u);
}

TEST_F(DetailBuildTest, TheLightGraphicsThinOnlyWhatNothingCollidesWith) {
    const LevelData l = Level();
    for (auto [quality, bushes] :
         {std::pair{GameSettings::Quality::Auto, 10u}, std::pair{GameSettings::Quality::Full, 10u},
          std::pair{GameSettings::Quality::Light, 5u}}) {
        SCOPED_TRACE(std::string(GameSettings::Name(quality)));
        GameSettings::SetGraphicsQuality(quality);
        Object& root = Object::Create("Level");
        BuildDetail(l, root);
        EXPECT_EQ(Of(root, 0).copies, bushes);
        EXPECT_EQ(Of(root, 1).colliders, 4u);
        EXPECT_EQ(Of(root, 2).obstacles, 2u);
    }
}

}  // namespace
}  // namespace game
