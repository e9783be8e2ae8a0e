// Crashes with real physics in level 1: before the save point the level fails; after it the
// crash continue puts a fresh vehicle back at the save point and the level can still be won.
#include "engine/ui/image.h"
#include "sdk/drive/vehicle_controller.h"
#include "tests/game/play/ingame_fixture.h"

namespace game {
namespace {

class CrashDriveTest : public InGameFixture {
  protected:
    // Drives the given path (x, z points) with the autopilot until it stops, a crash has
    // hidden an obstacle, or a page comes up.
    void DrivePath(const std::vector<engine::Vec2>& points, double seconds = 60) {
        auto& pilot = gm->player->AddComponent<Autopilot>();
        for (const auto& p : points)
            pilot.path.push_back({{p.x, 0, p.y}, 0});
        engine::Ref<Autopilot> ref(&pilot);
        RunUntil([&] { return !ref.Alive() || ref->Done() || gm->crashCollider.Alive(); }, seconds);
        if (ref.Alive()) engine.Destroy(*ref);
    }
};

TEST_F(CrashDriveTest, HittingAConeBeforeTheSavePointFailsTheLevel) {
    Load(1);
    DrivePath({{0, 0}, {0, 6}, {5.5f, 20}});  // into the right-hand cone row
    ASSERT_TRUE(gm->crashCollider.Alive());
    EXPECT_EQ(gm->crashCollider->name.rfind("Cone R", 0), 0u) << gm->crashCollider->name;
    EXPECT_FALSE(gm->crashCollider->ActiveSelf());
    EXPECT_FALSE(GameData::canSavePlayer());
    Seconds(2.1);
    EXPECT_TRUE(gm->isPageThere);
    Seconds(1.1);
    EXPECT_EQ(gm->ActivePages(), std::vector<std::string>{"LevelFailed"});
}

TEST_F(CrashDriveTest, CrashAfterTheSavePointContinuesThereAndTheLevelIsStillWon) {
    Load(1);
    // The solution path as far as the save point, then into a barrel of the first gate.
    DrivePath({{0, 0}, {0, 45}, {22, 72}, {22, 79}, {27.5f, 86}});
    ASSERT_TRUE(GameData::canSavePlayer());
    ASSERT_TRUE(gm->crashCollider.Alive());
    engine::Object* barrel = gm->crashCollider.Get();
    EXPECT_EQ(barrel->name, "Gate A R");
    engine::Ref<engine::Object> wrecked = gm->player;
    Seconds(3.2);
    EXPECT_FALSE(gm->isPageThere);
    EXPECT_EQ(gm->ActivePages(), std::vector<std::string>{"SaveMeCrash"});

    const float clock = gm->currentTime;
    gm->OnSaveMeCrash();
    gm->OnCallBackVideo();  // the rewarded video was watched
    EXPECT_TRUE(barrel->ActiveSelf());
    EXPECT_LT(gm->currentTime, clock + 0.01f);
    Frames(1);
    EXPECT_FALSE(wrecked.Alive());
    ASSERT_TRUE(gm->player.Alive());
    const engine::Vec3 spawn = gm->player->Position();
    EXPECT_NEAR(spawn.x, 22, 0.05);
    EXPECT_NEAR(spawn.y, 6.5, 0.1);  // five above the save point's centre
    EXPECT_NEAR(spawn.z, 76, 0.05);
    EXPECT_EQ(GameData::starCollected(), 3 + 1 - 1);  // one star picked up, one lost
    Seconds(3);                                       // it lands
    EXPECT_LT(gm->player->Position().y, 0.5f);
    Seconds(1.1);
    EXPECT_TRUE(gm->ActivePages().empty());

    // On along the rest of the solution path, into the spot.
    DrivePath({{22, 77}, {22, 118}, {0, 145}, {0, 176}}, 90);
    EXPECT_FALSE(gm->crashCollider.Alive());
    Frames(3);
    ASSERT_TRUE(gm->isStay);
    Gear()->OnDrive();
    Seconds(0.3);
    Gear()->OnParkPadal();
    Seconds(4.1);
    EXPECT_TRUE(gm->isPageThere);
    EXPECT_EQ(GameData::GetCurrentLevelStar(1, 1), 4);  // the second star was on the way
}

}  // namespace
}  // namespace game
