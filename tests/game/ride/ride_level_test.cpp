// The ride levels as a player meets them: the speed sliders come with the level that has a ride,
// and the choice of course and speed shows: too fast on the sharp line throws the vehicle into
// the river, the long line is safe at full speed but costs time.
#include "engine/ui/slider.h"
#include "game/ride/speed_control.h"
#include "sdk/track/cart.h"
#include "tests/game/play/ingame_fixture.h"

namespace game {
namespace {

constexpr int kFerry = 14;  // the river ferry: a quick line with a sharp S and a long line

class RideLevelTest : public InGameFixture {
  protected:
    void SetUp() override {
        InGameFixture::SetUp();
        if (!LevelLibrary::Get().Level(kFerry)) GTEST_SKIP() << "no level " << kFerry;
    }

    // Drives the solution with the ride stop's slider and value replaced; returns the seconds
    // from the start of the countdown to the end of the path, or -1 when it did not get there.
    double Drive(const std::string& slider, float value) {
        auto& pilot = gm->player->AddComponent<Autopilot>();
        pilot.FollowSolution(*LevelLibrary::Get().Level(gm->shownLevel));
        EXPECT_EQ(pilot.rideStops.size(), 1u);
        pilot.rideStops[0].slider = slider;
        pilot.rideStops[0].value = value;
        const bool done = RunUntil(
            [&] { return pilot.Done() || gm->isPageThere || gm->crashCollider.Alive(); }, 200);
        return done && pilot.Done() ? engine::Time::GameTime() - gm->_startTime : -1;
    }
};

TEST_F(RideLevelTest, TheSpeedSlidersAreShownOnlyInALevelWithARide) {
    Load(kFerry);
    engine::Object* hud = engine.FindObject("RideHud14", true);
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->ActiveInHierarchy());
    ASSERT_NE(FindRideSlider("QuickLine"), nullptr);
    EXPECT_TRUE(FindRideSlider("QuickLine")->GetObject().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(FindRideSlider("LongLine")->Value(), 1);
    EXPECT_FLOAT_EQ(FindRideSlider("LongLine")->MaxValue(), 8);
    const auto* cart = SpeedControl::instance->cart.Get();
    ASSERT_NE(cart, nullptr);
    EXPECT_EQ(cart->GetObject().name, "Ferry Flatbed");

    // The panel hides with the other in-level controls while a page is up.
    gm->OnPauseBtn();
    Frames(2);
    EXPECT_FALSE(engine.FindObject("RidePanel14", true)->ActiveInHierarchy());
}

TEST_F(RideLevelTest, ALevelWithoutARideShowsNoSliders) {
    Load(1);
    for (const LevelData& l : LevelLibrary::Get().All()) {
        if (!l.ride) continue;
        engine::Object* hud = engine.FindObject("RideHud" + std::to_string(l.number), true);
        ASSERT_NE(hud, nullptr);
        EXPECT_FALSE(hud->ActiveInHierarchy()) << l.file;
    }
    EXPECT_FALSE(SpeedControl::instance.Alive());
}

TEST_F(RideLevelTest, TooFastOnTheSharpLineThrowsTheVehicleIntoTheRiver) {
    Load(kFerry);
    EXPECT_LT(Drive("QuickLine", 8), 0);
    ASSERT_TRUE(gm->crashCollider.Alive());
    EXPECT_EQ(gm->crashCollider->name, "River");
}

TEST_F(RideLevelTest, TheLongLineIsSafeAtFullSpeedButSlowerThanTheQuickLine) {
    Load(kFerry);
    const double quick = Drive("QuickLine", 5);
    ASSERT_GT(quick, 0);
    Load(kFerry);
    const double slow = Drive("LongLine", 8);
    ASSERT_GT(slow, 0) << (gm->crashCollider.Alive() ? gm->crashCollider->name : "");
    EXPECT_GT(slow, quick + 8);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

constexpr int kShuttle = 19;  // the gorge shuttle, with an ore wagon circling across the road

class WagonLoopTest : public InGameFixture {
  protected:
    void SetUp() override {
        InGameFixture::SetUp();
        if (!LevelLibrary::Get().Level(kShuttle)) GTEST_SKIP() << "no level " << kShuttle;
    }
};

TEST_F(WagonLoopTest, AVehicleThatDawdlesAtTheStartMeetsTheWagonAtTheCrossing) {
    Load(kShuttle);
    sdk::track::Cart* wagon = nullptr;
    for (sdk::track::Cart* c : sdk::track::Cart::FindAll(engine)) {
        if (c->computerDriven) wagon = c;
    }
    ASSERT_NE(wagon, nullptr);
    EXPECT_NE(SpeedControl::instance->cart.Get(), wagon) << "the sliders move the flatbed";
    EXPECT_TRUE(wagon->GetObject().Find("Load")->CompareTag("Obstacle"));
    Seconds(8);
    EXPECT_GT(wagon->Speed(), 4);
    auto& pilot = gm->player->AddComponent<Autopilot>();
    pilot.FollowSolution(*LevelLibrary::Get().Level(kShuttle));
    ASSERT_TRUE(RunUntil([&] { return gm->crashCollider.Alive(); }, 20));
    EXPECT_TRUE(wagon->GetObject().Find(gm->crashCollider->name) != nullptr)
        << "crashed into " << gm->crashCollider->name;
}

}  // namespace
}  // namespace game
