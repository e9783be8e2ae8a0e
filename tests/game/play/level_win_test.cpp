// Every shipped level can be won by driving its solution path, and level 1 end to end: park,
// shift into P, complete, store; and leaving the spot during the check.
#include <tuple>
#include <utility>
#include <vector>

#include "engine/input/scripted_input.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/play/autopilot.h"
#include "game/vehicle/mobile_buttons.h"
#include "sdk/drive/drive_settings.h"
#include "sdk/drive/touch_controls.h"
#include "sdk/drive/vehicle_controller.h"
#include "tests/game/play/ingame_fixture.h"

namespace game {
namespace {

std::vector<int> ShippedNumbers() {
    std::vector<int> numbers;
    for (const LevelData& l : LevelLibrary::Get().All())
        numbers.push_back(l.number);
    return numbers;
}

// (level, car mode, vehicle): the smallest vehicle of the catalogue, a middle-sized one of the
// retro set and the longest and widest truck.
class ShippedLevelTest
    : public InGameFixture,
      public ::testing::WithParamInterface<std::tuple<int, std::pair<int, int>>> {};

TEST_P(ShippedLevelTest, SolutionPathWinsTheLevel) {
    const auto [level, vehicleOfSet] = GetParam();
    const auto [carMode, vehicle] = vehicleOfSet;
    Load(level, vehicle, carMode);
    ASSERT_EQ(gm->shownLevel, level);
    ASSERT_EQ(gm->shownVehicle, vehicle);
    const bool finishLine = LevelLibrary::Get().Level(level)->finish.has_value();
    const bool parked = DriveSolution();
    EXPECT_FALSE(gm->crashCollider.Alive()) << "crashed into " << gm->crashCollider->name;
    if (finishLine) {
        // The finish line on the way completes the level one second after it is crossed.
        Seconds(1.1);
    } else {
        ASSERT_TRUE(parked) << "the vehicle did not reach the end of the path";
        EXPECT_FALSE(gm->isPageThere) << "a page came up on the way";
        Frames(3);
        EXPECT_TRUE(gm->isStay) << gm->isFront << gm->isback << gm->isMiddle;
        if (Gear()->currentPoint == "P") Gear()->OnDrive();  // level 1 starts in P
        Seconds(0.3);
        Gear()->OnParkPadal();
        Seconds(4.1);
    }
    EXPECT_TRUE(gm->isPageThere);
    EXPECT_TRUE(gm->LevelCompletedPanel->ActiveSelf());
    EXPECT_TRUE(GameData::IsLevelUnlock(level + 1, 1));
    EXPECT_GT(GameData::GetLevelBest(level, 1), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelTest,
                         ::testing::Combine(::testing::ValuesIn(ShippedNumbers()),
                                            ::testing::Values(std::pair{1, 2}, std::pair{2, 2},
                                                              std::pair{1, 6})));

// Every level through a gamepad alone, with the touch panel chosen (the package's default) and
// left untouched: the pilot's gas, brake and steering become the triggers and the stick.
class PadLevelTest : public InGameFixture, public ::testing::WithParamInterface<int> {
  protected:
    void TearDown() override {
        LetGo();
        InGameFixture::TearDown();
    }
    void LetGo() {
        for (auto axis : {engine::GamepadAxis::RightTrigger, engine::GamepadAxis::LeftTrigger,
                          engine::GamepadAxis::LeftX})
            pad_.SetGamepadAxis(axis, 0);
    }
    engine::ScriptedInput pad_;
};

TEST_P(PadLevelTest, ThePadWinsTheLevelBesideTheTouchPanel) {
    const int level = GetParam();
    sdk::drive::DriveSettings::Reset();
    ASSERT_EQ(sdk::drive::DriveSettings::Instance().controllerType,
              sdk::drive::ControllerType::Mobile);
    Load(level, 2, 1);
    auto& pilot = gm->player->AddComponent<Autopilot>();
    pilot.FollowSolution(*LevelLibrary::Get().Level(level));
    pilot.hands = [this](float gas, float brake, float steer) {
        pad_.SetGamepadAxis(engine::GamepadAxis::RightTrigger, gas);
        pad_.SetGamepadAxis(engine::GamepadAxis::LeftTrigger, brake);
        pad_.SetGamepadAxis(engine::GamepadAxis::LeftX, steer);
    };
    RunUntil([&] { return pilot.Done() || gm->isPageThere; }, 400);
    engine.Destroy(pilot);
    LetGo();
    EXPECT_FALSE(gm->crashCollider.Alive()) << "crashed into " << gm->crashCollider->name;
    if (!gm->isPageThere) {
        Frames(3);
        if (Gear()->currentPoint == "P") Gear()->OnDrive();
        Seconds(0.3);
        Gear()->OnParkPadal();
    }
    Seconds(4.1);
    EXPECT_TRUE(gm->LevelCompletedPanel->ActiveSelf());
    EXPECT_TRUE(GameData::IsLevelUnlock(level + 1, 1));
}

INSTANTIATE_TEST_SUITE_P(Levels, PadLevelTest, ::testing::ValuesIn(ShippedNumbers()));

using LevelOneTest = InGameFixture;

TEST_F(LevelOneTest, ParkShiftCompleteAndStore) {
    Load(1);
    EXPECT_EQ(gm->levelTime, 180);
    ASSERT_TRUE(DriveSolution());
    Frames(3);
    ASSERT_TRUE(gm->isStay);
    Gear()->OnDrive();
    Seconds(0.3);
    Gear()->OnParkPadal();
    const double shifted = engine::Time::GameTime();
    ASSERT_TRUE(RunUntil([&] { return gm->isPageThere; }, 5));
    EXPECT_NEAR(engine::Time::GameTime() - shifted, 4, 0.1);  // each wait ends on a frame

    const int stars = GameData::starCollected();
    EXPECT_EQ(stars, 3 + 2);  // both star pickups lie on the path
    const int seconds = static_cast<int>(shifted + 4 - gm->_startTime);
    const int score = GameData::GetLevelBest(1, 1);
    EXPECT_NEAR(score, seconds * 20 * stars, 20 * stars);
    EXPECT_EQ(engine::Prefs::GetInt("LevelBest1OffMode1"), score);
    EXPECT_EQ(engine::Prefs::GetInt("CurrentLevelStar1OfMode1"), stars);
    EXPECT_EQ(engine::Prefs::GetInt("TotalScore"), score);
    EXPECT_EQ(engine::Prefs::GetString("IsLevelUnlock2OfMode1"), "true");
    EXPECT_TRUE(gm->canShowLuckyPanel);
    EXPECT_EQ(GameData::GetCoins(), 70);  // seven coins on the path
    EXPECT_EQ(GameData::canSavePlayer(), true);

    // The page counts its numbers up and ends on them.
    Seconds(6);
    EXPECT_EQ(gm->scoreTxt->text, std::to_string(score));
    EXPECT_EQ(gm->totalTxt->text, std::to_string(score));
    EXPECT_EQ(gm->ActivePages(), std::vector<std::string>{"LevelCompletedPanel"});
}

TEST_F(LevelOneTest, DrivingOutOfTheSpotDuringTheCheckCancelsIt) {
    Load(1);
    ASSERT_TRUE(DriveSolution());
    Frames(3);
    Gear()->OnDrive();
    Seconds(0.3);
    Gear()->OnParkPadal();
    Seconds(1.5);
    EXPECT_TRUE(gm->parkingImage->GetObject().ActiveSelf());
    // Reverse out on the brake pedal: brake to a standstill engages reverse, holding it drives
    // backwards.
    sdk::drive::TouchButton* brake = MobileButtons::agent->brakeButton.Get();
    ASSERT_TRUE(brake);
    brake->Hold(1);
    ASSERT_TRUE(RunUntil([&] { return !gm->isStay; }, 4));
    brake->Release();
    EXPECT_FALSE(gm->parkingImage->GetObject().ActiveSelf());
    Seconds(5);
    EXPECT_FALSE(gm->isPageThere);
    EXPECT_FALSE(GameData::IsLevelUnlock(2, 1));
}

TEST_F(LevelOneTest, ALevelOrVehicleWithoutContentFallsBackToTheFirst) {
    Load(99, 42, 2);
    EXPECT_EQ(gm->shownLevel, 1);
    EXPECT_EQ(gm->shownVehicle, 1);
    EXPECT_TRUE(gm->player.Alive());
    EXPECT_TRUE(engine::Log::Contains("level 99 has no content"));
    EXPECT_TRUE(engine::Log::Contains("vehicle 42 of the retro set has no template"));
    EXPECT_EQ(gm->levelTime, 340);  // the time still follows the stored number
}

// A stored level without content plays level 1, and the completion scores level 1, opens level 2
// and goes on to level 2: nothing is stored under the missing number or past the largest int.
TEST_F(LevelOneTest, ACompletionAfterTheFallbackScoresAndUnlocksFromTheLevelPlayed) {
    for (const int stored : {99999, 2147483647}) {
        SCOPED_TRACE(stored);
        engine::Prefs::Use(nullptr);
        Load(stored);
        ASSERT_EQ(gm->shownLevel, 1);
        gm->OnLevelCompleted();
        EXPECT_TRUE(GameData::IsLevelUnlock(2, 1));
        EXPECT_EQ(GameData::GetCurrentLevelStar(1, 1), 3);
        for (const auto& e : engine::Prefs::Store().Entries()) {
            EXPECT_EQ(e.key.find(std::to_string(stored)), std::string::npos) << e.key;
            EXPECT_EQ(e.key.find("-2147483648"), std::string::npos) << e.key;
        }
        gm->OnPlayCom();
        EXPECT_EQ(GameData::GetLevel(), 2);
    }
}

}  // namespace
}  // namespace game
