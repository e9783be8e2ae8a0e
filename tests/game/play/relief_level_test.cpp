// The test levels with relief (tests/levels): the autopilot parks on them with the smallest, a
// middle and the largest vehicle, and the built level's ground is the level's heights; on a
// steep bank the autopilot holds its speed.
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "engine/physics/collider.h"
#include "engine/physics/height_field.h"
#include "engine/physics/physics_world.h"
#include "sdk/drive/vehicle_controller.h"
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

// Up and down a bank of 15 degrees at its steepest, the pilot holds its cruise speed: more gas
// up the slope, more brake down it.
struct BankCase {
    const char* name;
    sdk::drive::VehicleSetup (*setup)();
};

class AutopilotBankTest : public ::testing::TestWithParam<BankCase> {};

TEST_P(AutopilotBankTest, HoldsItsSpeedUpAndDownTheBank) {
    engine::Engine engine;
    auto grid =
        std::make_shared<engine::HeightGrid>(engine::HeightGrid::Flat(41, 81, 2, {-40, -40}));
    for (int j = 0; j < grid->rows; ++j) {
        const float d = std::abs(grid->origin.y + 2.0f * j - 40);  // metres from the crest
        for (int i = 0; i < grid->columns; ++i)
            grid->heights[static_cast<std::size_t>(j * grid->columns + i)] =
                d < 20 ? 2.5f * (1 + std::cos(3.14159265f * d / 20)) : 0.0f;
    }
    engine::Object::Create("Terrain").AddComponent<engine::HeightFieldCollider>().grid = grid;
    engine::Object& car = engine::Object::Create("Vehicle");
    car.SetPosition({0, 0.05f, -30});
    auto& vehicle = car.AddComponent<sdk::drive::VehicleController>();
    vehicle.ApplySetup(GetParam().setup());
    auto& pilot = car.AddComponent<Autopilot>();
    pilot.path = {{{0, 0, -30}, 0}, {{0, 0, 110}, 0}};
    pilot.cruiseSpeed = 7;
    pilot.ground = grid;
    float slowest = 1e9f, fastest = 0;
    for (int i = 0; i < 60 * 40 && !pilot.Done(); ++i) {
        engine.Frame(1.0 / 60);
        const float z = car.Position().z, v = vehicle.ForwardSpeed() / 3.6f;
        if (z > 25 && z < 38) slowest = std::min(slowest, v);  // the steep half of the climb
        if (z > 42 && z < 60) fastest = std::max(fastest, v);  // and of the descent
    }
    EXPECT_TRUE(pilot.Done());
    EXPECT_GT(slowest, 0.85f * pilot.cruiseSpeed) << "it slowed on the climb";
    EXPECT_LT(fastest, 1.15f * pilot.cruiseSpeed) << "it ran away down the slope";
}

INSTANTIATE_TEST_SUITE_P(Vehicles, AutopilotBankTest,
                         ::testing::Values(BankCase{"Truck", &sdk::drive::VehicleSetup::Truck},
                                           BankCase{"Compact", &sdk::drive::VehicleSetup::Compact}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
