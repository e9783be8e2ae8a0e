#include "game/vehicle/gear_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/play/game_manager.h"
#include "game/progress/game_data.h"

namespace game {
namespace {

// A lever with its four markers and a level controller that stands in the parking spot, so
// that every parking-check request starts a new check (a new routine handle).
class GearManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Prefs::Use(nullptr);
        GameData::ResetStaticsForTests();
        engine::Log::Clear();
        GearManager::gearisIn = 1;
        // Counts the clicks: the click sound is created by this name.
        engine.RegisterResource("ButtonClick", [this]() -> engine::Object& {
            ++clicks;
            return engine::Object::Create("ButtonClick");
        });
    }
    void TearDown() override { GameData::ResetStaticsForTests(); }

    // Starts the lever in the given level.
    void Start(int level) {
        GameData::SetLevel(level);
        gmObj.SetActive(true);
        gm.isStay = true;  // every request starts a check
        engine::Object& lever = engine::Object::Create("GearLever");
        gear = &lever.AddComponent<GearManager>();
        knob = &engine::Object::Create("GearKnob", &lever);
        gear->gearObj = knob;
        gear->pointP = &Marker(lever, "PointP", {0, 130});
        gear->pointD = &Marker(lever, "PointD", {0, 10});
        gear->pointBtw = &Marker(lever, "PointBtw", {50, -50});
        gear->pointR = &Marker(lever, "PointR", {50, -130});
        knob->SetLocalPosition({0, 10, 0});
        Frame();  // starts the lever (and the level controller)
        gm.isStay = true;
    }
    engine::Object& Marker(engine::Object& parent, const char* name, engine::Vec2 at) {
        engine::Object& m = engine::Object::Create(name, &parent);
        m.SetLocalPosition({at.x, at.y, 7});
        return m;
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine.Frame(1.0 / 60);
            Track();
        }
    }
    void Seconds(double s) { Frame(static_cast<int>(s * 60 + 0.5)); }
    // Parking-check requests seen so far: each one starts a routine with a new handle.
    void Track() {
        if (gm.parkingRoutine) requests.insert(gm.parkingRoutine.id);
    }
    int Clicks() const { return clicks; }
    void Press(void (GearManager::*op)()) {
        (gear->*op)();
        Track();
    }

    engine::Engine engine;
    engine::Object& gmObj = engine::Object::Create("GameManager");
    GameManager& gm = gmObj.AddComponent<GameManager>();
    GearManager* gear = nullptr;
    engine::Object* knob = nullptr;
    std::set<std::uint64_t> requests;
    int clicks = 0;
};

TEST_F(GearManagerTest, LevelOneStartsByMovingIntoParkOtherLevelsStayInDrive) {
    Start(1);
    EXPECT_EQ(gear->currentPoint, "P");
    EXPECT_EQ(GearManager::gearisIn, 0);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(requests.size(), 1u);  // asked once (it finds nothing to check in a real level)
    EXPECT_TRUE(engine::Log::Contains("1"));
    Seconds(0.3);
    EXPECT_EQ(knob->LocalPosition().y, 130);

    // Pressing P right after the start clicks and changes nothing.
    Press(&GearManager::OnParkPadal);
    EXPECT_EQ(Clicks(), 2);
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(GearManagerTest, EveryStartSetsDriveAgain) {
    GearManager::gearisIn = -1;
    Start(3);
    EXPECT_EQ(gear->currentPoint, "D");
    EXPECT_EQ(GearManager::gearisIn, 1);
    EXPECT_EQ(Clicks(), 0);
    EXPECT_TRUE(requests.empty());
}

// Each shift from a resting position: clicks, gear and parking requests along the way, and the
// knob's final stop (only x and y of the markers count).
struct Shift {
    const char* name;
    const char* from;  // reached first through the lever itself
    void (GearManager::*press)();
    const char* to;
    int gearAfter;
    int clicks;    // by this press, including those of the path's later steps
    int requests;  // parking-check requests made by this press
    engine::Vec2 knobAt;
};

TEST_F(GearManagerTest, ShiftPaths) {
    const Shift shifts[] = {
        {"D to P", "D", &GearManager::OnParkPadal, "P", 0, 1, 1, {0, 130}},
        {"P to D", "P", &GearManager::OnDrive, "D", 1, 1, 0, {0, 10}},
        {"D to R", "D", &GearManager::OnReverse, "R", -1, 1, 0, {50, -130}},
        {"R to D", "R", &GearManager::OnDrive, "D", 1, 1, 0, {0, 10}},
        {"P to R", "P", &GearManager::OnReverse, "R", -1, 2, 0, {50, -130}},
        {"R to P", "R", &GearManager::OnParkPadal, "P", 0, 2, 2, {0, 130}},
        {"P to P", "P", &GearManager::OnParkPadal, "P", 0, 1, 0, {0, 130}},
        {"R to R", "R", &GearManager::OnReverse, "R", -1, 1, 0, {50, -130}},
        {"D to D", "D", &GearManager::OnDrive, "D", 1, 1, 0, {0, 10}},
    };
    Start(2);
    for (const Shift& s : shifts) {
        SCOPED_TRACE(s.name);
        // Bring the lever to the starting position.
        if (std::string(s.from) == "P") Press(&GearManager::OnParkPadal);
        if (std::string(s.from) == "R") Press(&GearManager::OnReverse);
        if (std::string(s.from) == "D") {
            Press(&GearManager::OnDrive);
        }
        Seconds(1);
        ASSERT_EQ(gear->currentPoint, s.from);
        const int clicks = Clicks();
        const std::size_t asked = requests.size();
        Press(s.press);
        Seconds(1);
        EXPECT_EQ(gear->currentPoint, s.to);
        EXPECT_EQ(GearManager::gearisIn, s.gearAfter);
        EXPECT_EQ(Clicks() - clicks, s.clicks);
        EXPECT_EQ(static_cast<int>(requests.size() - asked), s.requests);
        EXPECT_EQ(knob->LocalPosition().x, s.knobAt.x);
        EXPECT_EQ(knob->LocalPosition().y, s.knobAt.y);
        EXPECT_EQ(knob->LocalPosition().z, 0);  // z is never moved
    }
}

TEST_F(GearManagerTest, ParkToReverseKeepsParkUntilTheLeverLeavesTheMiddleStop) {
    Start(2);
    Press(&GearManager::OnParkPadal);
    Seconds(0.5);
    const int clicks = Clicks();
    Press(&GearManager::OnReverse);
    EXPECT_EQ(gear->currentPoint, "D");  // at once
    EXPECT_EQ(GearManager::gearisIn, 0);
    EXPECT_EQ(Clicks() - clicks, 1);
    Frame(10);  // 0.167 s: the first step is over, the second click and step have begun
    EXPECT_EQ(Clicks() - clicks, 2);
    EXPECT_EQ(GearManager::gearisIn, 0);
    Frame(10);  // 0.33 s: the lever has left the middle stop
    EXPECT_EQ(GearManager::gearisIn, -1);
    EXPECT_EQ(gear->currentPoint, "R");
}

TEST_F(GearManagerTest, ReverseToParkPassesDriveForAMomentAndAsksTwice) {
    Start(2);
    Press(&GearManager::OnReverse);
    Seconds(0.5);
    requests.clear();
    Press(&GearManager::OnParkPadal);
    EXPECT_EQ(GearManager::gearisIn, -1);
    Frame(10);
    EXPECT_EQ(GearManager::gearisIn, 1);  // passing D
    EXPECT_EQ(gear->currentPoint, "D");
    EXPECT_EQ(requests.size(), 1u);
    Frame(10);
    EXPECT_EQ(GearManager::gearisIn, 0);
    EXPECT_EQ(gear->currentPoint, "P");
    EXPECT_EQ(requests.size(), 2u);
}

TEST_F(GearManagerTest, DrivePressedDuringTheFirstStepToReverseChangesNothing) {
    Start(2);
    Press(&GearManager::OnReverse);
    const int clicks = Clicks();
    Press(&GearManager::OnDrive);  // currentPoint still "D"
    EXPECT_EQ(Clicks() - clicks, 1);
    Seconds(0.5);
    EXPECT_EQ(gear->currentPoint, "R");
    EXPECT_EQ(GearManager::gearisIn, -1);
}

TEST_F(GearManagerTest, ALeverWithoutGraphicStillShifts) {
    Start(2);
    gear->gearObj = nullptr;
    Press(&GearManager::OnReverse);
    Seconds(0.5);
    EXPECT_EQ(gear->currentPoint, "R");
    EXPECT_EQ(GearManager::gearisIn, -1);
}

}  // namespace
}  // namespace game
