// The parking sensors (their rays, beep and strip) and the bay guide with the pulsing P.
#include "game/play/parking_aids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "app/aids_subsystem.h"
#include "app/state_dump.h"
#include "engine/physics/colliders.h"
#include "engine/ui/image.h"
#include "game/progress/game_settings.h"
#include "game/vehicle/parking_sensors.h"
#include "sdk/drive/vehicle_controller.h"
#include "sdk/drive/vehicle_setup.h"
#include "tests/game/play/ingame_fixture.h"

namespace game {
namespace {

namespace ps = parking_sensors;
using Mode = ps::Beep::Mode;
using engine::Object;
using engine::Vec3;

// Pins the beep at both ends of its range. The pulsed rows lie on one straight line, from 0.1 at a
// gap of 0.3 up towards 0.8 at 2.5: a gap of 1.4 gives 0.1 + 0.7 * 1.1 / 2.2 = 0.45. The end at
// 2.5 is already silent, while 0.3 still pulses. Missing, NaN and infinite gaps must stay silent,
// but a negative gap counts as touching.
TEST(ParkingSensorBeep, IntervalFollowsTheGap) {
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        std::optional<float> gap;
        Mode mode;
        float interval;
    };
    const Case cases[] = {
        {std::nullopt, Mode::Silent, 0}, {kNan, Mode::Silent, 0},
        {kInf, Mode::Silent, 0},         {3.0f, Mode::Silent, 0},
        {2.5f, Mode::Silent, 0},         {2.49f, Mode::Pulsed, 0.7968f},
        {1.4f, Mode::Pulsed, 0.45f},     {0.3f, Mode::Pulsed, 0.1f},
        {0.29f, Mode::Continuous, 0},    {0.0f, Mode::Continuous, 0},
        {-0.2f, Mode::Continuous, 0},
    };
    for (const Case& c : cases) {
        const ps::Beep b = ps::BeepFor(c.gap);
        const float g = c.gap.value_or(-99);
        EXPECT_EQ(b.mode, c.mode) << "gap " << g;
        EXPECT_NEAR(b.interval, c.interval, 1e-3f) << "gap " << g;
    }
    // Closer always beeps faster.
    float last = 0;
    // The loop has to stop short of 2.5, because a silent beep reports an interval of 0 and would
    // fail the comparison. Starting `last` at 0 lets the first interval, 0.1, pass.
    for (float gap = 0.3f; gap < 2.5f; gap += 0.1f) {
        const float interval = ps::BeepFor(gap).interval;
        EXPECT_GT(interval, last) << "gap " << gap;
        last = interval;
    }
}

// The expected counts agree with rounding 6 * (2.5 - gap) / 2.5 up: 2.4 gives 0.24 and lights one
// segment, 1.25 gives exactly three, 0.2 gives 5.52 and lights all six. A negative gap must not
// light more than the strip has.
TEST(ParkingSensorStrip, LightsMoreSegmentsAndRedderAsTheGapCloses) {
    struct Case {
        std::optional<float> gap;
        int lit;
    };
    const Case cases[] = {{std::nullopt, 0}, {2.5f, 0}, {2.4f, 1}, {1.25f, 3},
                          {0.2f, 6},         {0.0f, 6}, {-1.0f, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(ps::LitSegments(c.gap, 6), c.lit) << "gap " << c.gap.value_or(-99);
    // A strip without segments lights nothing even with an obstacle in range.
    EXPECT_EQ(ps::LitSegments(1.0f, 0), 0);
    EXPECT_GT(ps::ColourFor(2.0f).g, ps::ColourFor(2.0f).r);      // green far off
    EXPECT_GT(ps::ColourFor(0.2f).r, 2 * ps::ColourFor(0.2f).g);  // red when touching
    // A NaN gap takes the touching colour here, although the beep treats NaN as silent.
    EXPECT_EQ(ps::ColourFor(std::nanf("")).r, ps::ColourFor(0.0f).r);
}

// A vehicle-sized box at the origin facing +Z, and obstacles placed around it.
class ParkingSensorRays : public ::testing::Test {
  protected:
    void SetUp() override {
        car.AddComponent<engine::BoxCollider>().size = setup.bodySize;  // never reported
    }
    // Positions are box centres and sizes are full extents, so the face towards the car is half a
    // size nearer than `at`. Pass another tag to place something the sensors must ignore.
    Object& Box(const char* name, Vec3 at, Vec3 size, const char* tag = "Obstacle") {
        Object& o = Object::Create(name);
        o.tag = tag;
        o.SetPosition(at);
        o.AddComponent<engine::BoxCollider>().size = size;
        return o;
    }
    // Members are built in declaration order, so the engine has to stay above `car`, whose
    // initialiser already creates an object.
    engine::Engine engine;
    sdk::drive::VehicleSetup setup;  // 4 m long: the bumpers at z = ±2
    Object& car = Object::Create("Car");
};

TEST_F(ParkingSensorRays, ReadTheGapToObstaclesAheadAndBehindOnly) {
    Box("Wall", {0, 0.5f, 3.5f}, {4, 1, 1});                   // its face 1.0 m ahead
    // Its near face is at z = -2.85, which is 0.85 behind the rear bumper at -2. Standing 0.6 off
    // the centre line, it also needs a ray away from the middle.
    Box("Post", {0.6f, 0.5f, -3.0f}, {0.3f, 1, 0.3f});         // near a rear corner, 0.85 m
    // This face is only 0.3 behind the bumper, so it would replace the post's 0.85 as the rear
    // reading if the tag were not checked.
    Box("Kerb", {0, 0.5f, -2.4f}, {0.2f, 1, 0.2f}, "Ground");  // not an obstacle
    ps::Gaps g = ps::Measure(car, setup);
    ASSERT_TRUE(g.front && g.rear);
    EXPECT_NEAR(*g.front, 1.0f, 0.02f);
    EXPECT_NEAR(*g.rear, 0.85f, 0.02f);
    EXPECT_NEAR(*g.Nearest(), 0.85f, 0.02f);
}

TEST_F(ParkingSensorRays, SeeNothingOutOfRangeOrBesideTheVehicle) {
    Box("Far", {0, 0.5f, 5.1f}, {4, 1, 1});   // 2.6 m ahead
    // The box runs from z = -3 to 3, a metre past both bumpers, with its near side at x = 2.5.
    // Rays spreading too far sideways would pick it up.
    Box("Side", {3.0f, 0.5f, 0}, {1, 1, 6});  // alongside
    Box("Behind", {0, 0.5f, -5.1f}, {4, 1, 1});
    const ps::Gaps g = ps::Measure(car, setup);
    EXPECT_FALSE(g.front);
    EXPECT_FALSE(g.rear);
    EXPECT_FALSE(g.Nearest());
}

TEST_F(ParkingSensorRays, TurnWithTheVehicle) {
    // A quarter turn about +Y carries +Z onto +X, so the wall's face at x = 3 is again 1.0 from
    // the front bumper. Rays cast along fixed world axes would miss that gap.
    car.SetRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));  // facing +X
    Box("Wall", {3.5f, 0.5f, 0}, {1, 1, 4});
    const ps::Gaps g = ps::Measure(car, setup);
    ASSERT_TRUE(g.front);
    EXPECT_NEAR(*g.front, 1.0f, 0.02f);
    EXPECT_FALSE(g.rear);
}

// The switch outranks everything, then all three parts being in, then any single part, and only
// then the distance. The range limit itself still counts as near, while infinite and NaN distances
// hide the guide unless a part is in.
TEST(ParkingGuide, ShowsNearTheBayAndSaysWhenAllThreePartsAreIn) {
    using G = ParkingAids::GuideState;
    struct Case {
        bool on;
        float distance;
        bool front, middle, back;
        G want;
    };
    const float far = ParkingAids::kGuideRange + 1;
    const Case cases[] = {
        {true, far, false, false, false, G::Hidden},
        {true, INFINITY, false, false, false, G::Hidden},
        {true, std::nanf(""), false, false, false, G::Hidden},
        {true, ParkingAids::kGuideRange, false, false, false, G::Guiding},
        {true, 3, true, false, true, G::Guiding},
        {true, far, false, true, false, G::Guiding},  // a part is in: a long vehicle's far end
        {true, 0.1f, true, true, true, G::AllIn},
        {false, 0.1f, true, true, true, G::Hidden},
        {false, 3, false, false, false, G::Hidden},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParkingAids::GuideFor(c.on, c.distance, c.front, c.middle, c.back), c.want)
            << c.on << " " << c.distance << " " << c.front << c.middle << c.back;
    }
}

// The aids in level 1 with the first rally vehicle.
class ParkingAidsLevel : public InGameFixture {
  protected:
    ParkingAids& Aids() { return *engine.FindObjectOfType<ParkingAids>(true); }
    Object& Find(const char* path) { return *gm->canvasPages->Find(path); }
};

TEST_F(ParkingAidsLevel, TheGuideTurnsGreenInTheBayAndThePPulsesOnceAllAreInOutOfP) {
    Load(1);
    ParkingAids& aids = Aids();
    EXPECT_EQ(aids.guide, ParkingAids::GuideState::Hidden);  // the start is far from the bay
    EXPECT_FALSE(Find("HUD/ParkingAids/BayGuide").ActiveSelf());

    ASSERT_TRUE(DriveSolution());
    Frames(1);
    EXPECT_EQ(aids.guide, ParkingAids::GuideState::AllIn);
    EXPECT_TRUE(Find("HUD/ParkingAids/BayGuide").ActiveSelf());
    for (const char* part : {"GuideFront", "GuideMiddle", "GuideBack"}) {
        const auto& c = Find((std::string("HUD/ParkingAids/BayGuide/") + part).c_str())
                            .GetComponent<engine::Image>()
                            ->color;
        EXPECT_GT(c.g, c.r) << part << " is green";
    }
    Object& p = Find("HUD/GearLever/GearP");
    // Steps the game 60 frames and returns the largest scale seen, since a single sample could
    // catch the pulse at its resting size. A result of 1 means the P never grew.
    const auto biggest = [&] {
        float most = 0;
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            most = std::max(most, p.LocalScale().x);
        }
        return most;
    };
    EXPECT_FLOAT_EQ(biggest(), 1) << "level 1's lever is still in P: the P would do nothing";
    Gear()->OnDrive();
    EXPECT_GT(biggest(), 1.1f);

    // Turned off in the settings, the guide goes at once and the P rests.
    GameSettings::SetGuide(false);
    Frames(1);
    EXPECT_EQ(aids.guide, ParkingAids::GuideState::Hidden);
    EXPECT_FALSE(Find("HUD/ParkingAids/BayGuide").ActiveSelf());
    EXPECT_FLOAT_EQ(p.LocalScale().x, 1);
}

TEST_F(ParkingAidsLevel, TheSensorsBeepFasterTowardsTheBayWallAndShowInTheStateDump) {
    Load(1);
    ASSERT_TRUE(DriveSolution());
    ParkingAids& aids = Aids();
    // Creep on towards the wall at the head of the bay.
    auto* car = gm->player->GetComponent<sdk::drive::VehicleController>();
    // The drive to the bay may already have beeped, so only beeps added while creeping count.
    const int before = aids.beepsPlayed;
    float lastGap = 99;
    bool closed = false;
    // Stops at the first front gap under 1.0, or gives up after 240 frames. Frames without a
    // reading are skipped, and the 0.05 allowance tolerates small wobbles in an otherwise
    // shrinking gap.
    for (int i = 0; i < 240 && !closed; ++i) {
        car->driverInput.Set(sdk::drive::InputSource::Scenario, {.gas = 0.3f});
        Frames(1);
        if (aids.gaps.front) {
            EXPECT_LE(*aids.gaps.front, lastGap + 0.05f);
            lastGap = *aids.gaps.front;
            closed = *aids.gaps.front < 1.0f;
        }
    }
    // Also guards the later dereference of the front gap.
    ASSERT_TRUE(closed);
    // No frame runs between here and the dump, so `aids` still holds the reading the dump is
    // compared with. Just under 1.0 the beep is pulsed, at an interval of about 0.32.
    car->driverInput.Set(sdk::drive::InputSource::Scenario, {.brake = 1});
    EXPECT_EQ(aids.beep.mode, Mode::Pulsed);
    EXPECT_GT(aids.beepsPlayed, before);
    EXPECT_TRUE(Find("HUD/ParkingAids/SensorStrip").ActiveSelf());

    // Registration comes before the build so that the dump has its "aids" section.
    app::RegisterAidsSubsystem();
    const auto dump = app::StateDump::Build();
    ASSERT_TRUE(dump.contains("aids"));
    EXPECT_NEAR(dump["aids"]["sensors"]["front"].get<float>(), *aids.gaps.front, 1e-4f);
    // An empty gap is written as null rather than as a number.
    EXPECT_TRUE(dump["aids"]["sensors"]["rear"].is_null());
    EXPECT_EQ(dump["aids"]["sensors"]["beep"], "pulsed");

    // Off in the settings: no reading, no strip, no beep.
    GameSettings::SetSensors(false);
    // The wall is still within range, so the empty reading after this frame can only come from the
    // setting.
    Frames(1);
    EXPECT_FALSE(aids.gaps.front);
    EXPECT_EQ(aids.beep.mode, Mode::Silent);
    EXPECT_FALSE(Find("HUD/ParkingAids/SensorStrip").ActiveSelf());
}

}  // namespace
}  // namespace game
