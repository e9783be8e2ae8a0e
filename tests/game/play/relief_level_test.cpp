// The test levels with relief (tests/levels): the autopilot parks on them with the smallest, a
// middle and the largest vehicle, and the built level's ground is the level's heights.
#include <cmath>
#include <memory>
#include <tuple>
#include <utility>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "tests/game/play/ingame_fixture.h"

namespace game {
namespace {

std::shared_ptr<const LevelLibrary> ReliefLevels() {
    static const auto lib = std::make_shared<const LevelLibrary>(
        LevelLibrary::Load(std::filesystem::path(TRAILPARK_SOURCE_DIR) / "tests" / "levels"));
    return lib;
}

// The in-level fixture playing the relief levels instead of the shipped ones.
class ReliefFixture : public InGameFixture {
  protected:
    void SetUp() override {
        InGameFixture::SetUp();
        ASSERT_TRUE(ReliefLevels()->Errors().empty()) << ReliefLevels()->Errors().front();
        LevelLibrary::Use(ReliefLevels());
    }
    void TearDown() override {
        LevelLibrary::Use(nullptr);
        InGameFixture::TearDown();
    }
};

class ReliefLevelTest : public ReliefFixture,
                        public ::testing::WithParamInterface<std::tuple<int, std::pair<int, int>>> {
};

TEST_P(ReliefLevelTest, TheAutopilotParksInTheBayAndTheLevelIsWon) {
    const auto [level, vehicleOfSet] = GetParam();
    const auto [carMode, vehicle] = vehicleOfSet;
    Load(level, vehicle, carMode);
    ASSERT_EQ(gm->shownLevel, level);
    const LevelData& data = *LevelLibrary::Get().Level(level);
    ASSERT_TRUE(data.terrain);
    const float bayHeight = data.parking.position.y;
    EXPECT_GT(std::abs(bayHeight - data.startPosition.y), 3) << "the bay lies above the start";
    if (level == 2) {
        EXPECT_LT(data.parking.up.y, std::cos(glm::radians(2.0f))) << "the lot's bay slopes";
    }
    ASSERT_TRUE(DriveSolution()) << "the vehicle did not reach the end of the path";
    EXPECT_FALSE(gm->crashCollider.Alive()) << "crashed into " << gm->crashCollider->name;
    EXPECT_NEAR(gm->player->Position().y, bayHeight, 0.3f) << "it stands on the bay's ground";
    Frames(3);
    EXPECT_TRUE(gm->isStay) << gm->isFront << gm->isback << gm->isMiddle;
    if (Gear()->currentPoint == "P") Gear()->OnDrive();  // level 1 starts in P
    Seconds(0.3);
    Gear()->OnParkPadal();
    Seconds(4.1);
    EXPECT_TRUE(gm->LevelCompletedPanel->ActiveSelf());
    EXPECT_TRUE(GameData::IsLevelUnlock(level + 1, 1));
}

INSTANTIATE_TEST_SUITE_P(Levels, ReliefLevelTest,
                         ::testing::Combine(::testing::Values(1, 2),
                                            ::testing::Values(std::pair{1, 2}, std::pair{2, 2},
                                                              std::pair{1, 6})));

class ReliefGroundTest : public ReliefFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ReliefGroundTest, TheBuiltGroundIsTheLevelsHeightsAndTheBayLiesOnIt) {
    {
        const int level = GetParam();
        Load(level);
        const LevelData& data = *LevelLibrary::Get().Level(level);
        const engine::HeightGrid& g = *data.terrain->heights;
        engine::PhysicsWorld& world = engine::PhysicsWorld::Get();
        const BoundaryData& course = *data.boundary;
        for (float x = course.min.x + 3; x < course.max.x - 3; x += 7.3f) {
            for (float z = course.min.y + 3; z < course.max.y - 3; z += 9.1f) {
                const auto hit = world.Raycast({x, 80, z}, {0, -1, 0}, 200);
                ASSERT_TRUE(hit);
                // Something may stand there (a tree, a wall); where the ray meets the ground, it
                // meets it at the level's height.
                if (hit->collider->GetObject().name != "Terrain") continue;
                EXPECT_NEAR(hit->point.y, g.HeightAt(x, z), 2e-3f) << x << ", " << z;
            }
        }
        // The spot and its triggers lean with the ground under the bay.
        const engine::Object* spot = gm->Levels[level]->Find("ParkingSpot");
        ASSERT_TRUE(spot);
        EXPECT_GT(glm::dot(spot->Up(), data.parking.up), 0.99999f);
        EXPECT_NEAR(spot->Position().y, g.HeightAt(spot->Position().x, spot->Position().z), 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ReliefGroundTest, ::testing::Values(1, 2));

}  // namespace
}  // namespace game
