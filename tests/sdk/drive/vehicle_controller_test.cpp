/*
 * Drives simulated vehicles over a ground plane and checks speed, braking, reversing, steering,
 * standing still, input wiring and collisions. A typical test lays the ground, spawns a vehicle,
 * feeds it pedals through Drive for some seconds, then reads the controller and the object's
 * transform. Drive advances the one shared engine, so a second vehicle moves in the same frames if
 * its own input was set beforehand. Forward is +Z and right is +X. ForwardSpeed is in km/h and
 * negative in reverse, so sums in metres divide it by 3.6. DriveSettings is a shared instance, so
 * the tests that depend on it set it before they drive.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/scripted_input.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "vehicle_fixture.h"

namespace sdk::drive::testing {
namespace {

// ---- straight line ----------------------------------------------------------------------------

struct PresetCase {
    // Doubles as the suffix of the generated test name, so it must be unique in the suite and made
    // of letters and digits.
    const char* name;
    VehicleSetup setup;
};

class PresetTest : public VehicleTest, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(PresetTest, AcceleratesToRoughlyItsTopSpeedAndBrakesToAStop) {
    Ground();
    const VehicleSetup setup = GetParam().setup;
    auto& v = Spawn(setup);
    Object& o = v.GetObject();
    // Half a second without pedals lets the vehicle settle, so the height check measures its rest
    // position and not the spawn.
    Drive(v, 0.5, {});
    EXPECT_NEAR(o.Position().y, 0, 0.03f)
        << "the loaded vehicle stands with its origin on the ground";

    Drive(v, 2, {.gas = 1});
    EXPECT_GT(v.ForwardSpeed(), 10) << "it gets going";
    Drive(v, 40, {.gas = 1});
    EXPECT_NEAR(v.ForwardSpeed(), setup.topSpeedKmh, setup.topSpeedKmh * 0.08f);
    // Tighter than the 8 % band above: falling a little short of the top speed is accepted,
    // overshooting it by 1 km/h is not.
    EXPECT_LT(v.ForwardSpeed(), setup.topSpeedKmh + 1);
    EXPECT_GT(v.EngineRpm(), 0.8f);
    EXPECT_NEAR(o.Position().x, 0, 0.05f) << "straight ahead";
    EXPECT_NEAR(Heading(o), 0, 0.2f);

    // Brake until it has stopped; it must not run on or turn round.
    float minSpeed = 1e9f;
    // Stays at the last value seen while the direction was forward, which makes it the stopping
    // distance.
    float stopDistance = 0;
    const float z0 = o.Position().z;
    // Eight seconds outlasts the stop, and a brake held on then turns the vehicle to reverse.
    // Sampling only while the direction is still forward keeps the backward drive out of both the
    // lowest speed and the distance.
    Drive(v, 8, {.brake = 1}, [&] {
        if (v.Direction() > 0) {
            minSpeed = std::min(minSpeed, v.ForwardSpeed());
            stopDistance = o.Position().z - z0;
        }
    });
    EXPECT_LT(minSpeed, 2.0f);
    // Metres per second, for the stopping distance v * v / (2 * a). At 180 km/h this is 50 m/s, so
    // the distance would have to lie between 2500 / 30 = 83 m and 2500 / 10 = 250 m.
    const float top = setup.topSpeedKmh / 3.6f;
    EXPECT_LT(stopDistance, top * top / (2 * 5.0f)) << "at least 5 m/s^2 of braking";
    EXPECT_GT(stopDistance, top * top / (2 * 15.0f)) << "no more than 15 m/s^2";
    EXPECT_NEAR(Heading(o), 0, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Presets, PresetTest,
                         ::testing::Values(PresetCase{"Compact", VehicleSetup::Compact()},
                                           PresetCase{"Truck", VehicleSetup::Truck()},
                                           PresetCase{"Sporty", VehicleSetup::Sporty()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleTest, TruckAcceleratesSlowerThanCompact) {
    Ground();
    auto& car = Spawn(VehicleSetup::Compact(), Vec3(-10, 0, 0));
    auto& truck = Spawn(VehicleSetup::Truck(), Vec3(10, 0, 0), Quat(1, 0, 0, 0), "Truck");
    Drive(car, 0.5, {});
    for (int i = 0; i < 300; ++i) {  // 5 s full gas for both
        // Set before the Drive call below, whose single frame moves both vehicles. Driving the
        // truck with a Drive of its own would advance the car a second time.
        truck.driverInput.Set(InputSource::Scenario, {.gas = 1});
        Drive(car, 1.0 / 60, {.gas = 1});
    }
    EXPECT_GT(car.ForwardSpeed(), truck.ForwardSpeed() * 1.3f);
}

TEST_F(VehicleTest, BoostRaisesTheSpeed) {
    Ground();
    auto& plain = Spawn(VehicleSetup::Compact(), Vec3(-10, 0, 0));
    auto& boosted = Spawn(VehicleSetup::Compact(), Vec3(10, 0, 0), Quat(1, 0, 0, 0), "Boosted");
    Drive(plain, 0.5, {});
    for (int i = 0; i < 180; ++i) {
        // The two vehicles share a setup and the same frames, so boost is the one input that
        // differs between them.
        boosted.driverInput.Set(InputSource::Scenario,
                                {.gas = 1, .boost = VehicleController::kMaxBoost});
        Drive(plain, 1.0 / 60, {.gas = 1, .boost = 1});
    }
    EXPECT_GT(boosted.ForwardSpeed(), plain.ForwardSpeed() * 1.4f);
}

// ---- reverse ---------------------------------------------------------------------------------

TEST_F(VehicleTest, HoldingBrakeAtAStandstillReversesAndGasThenBrakes) {
    Ground();
    auto& v = Spawn(VehicleSetup::Compact());
    Object& o = v.GetObject();
    Drive(v, 0.5, {});
    ASSERT_EQ(v.Direction(), 1);
    // The first part of the four seconds goes on the 0.3 s hold at a standstill; the rest is long
    // enough to reach the reverse top speed.
    Drive(v, 4, {.brake = 1});
    EXPECT_EQ(v.Direction(), -1);
    EXPECT_LT(o.Position().z, -3) << "drove backwards";
    EXPECT_NEAR(v.ForwardSpeed(), -v.Setup().reverseTopSpeedKmh, 2.0f)
        << "at the modest reverse top";

    // Gas while rolling backwards brakes first, then drives forward once stopped.
    bool stoppedInReverse = false;
    // A direction still at -1 with the speed under 2 km/h shows that the gas slowed the vehicle
    // down before the direction changed. Had the direction flipped at speed, no sample would meet
    // both conditions.
    Drive(v, 3, {.gas = 1}, [&] {
        if (v.Direction() < 0 && std::abs(v.ForwardSpeed()) < 2) stoppedInReverse = true;
    });
    EXPECT_TRUE(stoppedInReverse);
    EXPECT_EQ(v.Direction(), 1);
    EXPECT_GT(v.ForwardSpeed(), 5);
}

TEST_F(VehicleTest, BrakingWhileRollingDoesNotReverse) {
    Ground();
    auto& v = Spawn(VehicleSetup::Compact());
    Drive(v, 3, {.gas = 1});
    // Half a second is too short to stop from the speed gained in three, so the reversing hold
    // must not have begun.
    Drive(v, 0.5, {.brake = 1});
    EXPECT_EQ(v.Direction(), 1) << "still rolling forward: the brake only brakes";
    EXPECT_GT(v.ForwardSpeed(), 0);
}

// The pedal that turns the direction does so only once held 0.3 s at a standstill; until then
// the vehicle stands where it stopped, either way round.
TEST_F(VehicleTest, APedalHeldOnPastAStopHoldsTheVehicleBeforeItTurnsTheDirection) {
    struct Case {
        const char* what;
        int from;  // the direction it stands in
        Pedals press;
        // 0.2 and 0.4 s lie on either side of the 0.3 s hold, so each pedal is tried just short of
        // the change and just past it.
        double seconds;
        int to;
    };
    const Case cases[] = {
        {"brake a moment past the stop", 1, {.brake = 1}, 0.2, 1},
        {"brake held on", 1, {.brake = 1}, 0.4, -1},
        {"gas a moment in reverse", -1, {.gas = 1}, 0.2, -1},
        {"gas held on in reverse", -1, {.gas = 1}, 0.4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Destroys the old engine before the new one is built. Assigning the new one directly
        // would construct it while the old one still existed.
        engine.reset();
        engine = std::make_unique<engine::Engine>();
        Ground();
        auto& v = Spawn(VehicleSetup::Compact());
        Drive(v, 0.5, {});
        if (c.from < 0) {
            // Longer than the 0.3 s hold, so the vehicle ends up in reverse and already rolling;
            // the next step lets it come to rest without changing the direction.
            Drive(v, 0.5, {.brake = 1});
            Drive(v, 1.5, {});  // let go: it stops, still in reverse
        }
        ASSERT_EQ(v.Direction(), c.from);
        const float z = v.GetObject().Position().z;
        Drive(v, c.seconds, c.press);
        // The pedals are released for a second so that a vehicle that was only held has time to
        // show any drift.
        Drive(v, 1, {});
        EXPECT_EQ(v.Direction(), c.to);
        if (c.to == c.from) {
            EXPECT_NEAR(v.GetObject().Position().z, z, 0.02f) << "held where it stood";
        } else {
            // Multiplying by the new direction makes travel the right way positive. Moving from z
            // = 0 to z = -0.1 with a direction of -1 gives 0.1, which passes.
            EXPECT_GT((v.GetObject().Position().z - z) * static_cast<float>(c.to), 0.02f)
                << "then it goes the other way";
        }
    }
}

// A driver braking into a bay keeps the brake a tenth of a second past the stop: the vehicle
// stays where it stopped.
TEST_F(VehicleTest, BrakingToAStopAndHoldingOnABitLongerDoesNotRollBack) {
    Ground();
    auto& v = Spawn(VehicleSetup::Compact());
    Drive(v, 2, {.gas = 1});
    int frames = 0;
    // The counter ends the loop after 600 frames, ten simulated seconds, so a vehicle that fails
    // to stop fails the test instead of hanging it.
    while (v.ForwardSpeed() > 0.3f && frames++ < 600)
        Drive(v, 1.0 / 60, {.brake = 1});
    const float stoppedAt = v.GetObject().Position().z;
    Drive(v, 0.1, {.brake = 1});
    Drive(v, 1, {});
    EXPECT_EQ(v.Direction(), 1);
    // One-sided on purpose: creeping on forward is allowed, rolling back more than 2 cm is not.
    EXPECT_GT(v.GetObject().Position().z, stoppedAt - 0.02f);
}

// ---- steering ------------------------------------------------------------------------------

TEST_F(VehicleTest, SteeringTurnsTheHeadingAndTheWheels) {
    Ground();
    auto& v = Spawn(VehicleSetup::Compact());
    Object& o = v.GetObject();
    // Steering turns the heading only while the vehicle moves, so it gets rolling first.
    Drive(v, 2, {.gas = 0.5f});
    Drive(v, 1, {.gas = 0.3f, .steer = 1});
    EXPECT_GT(Heading(o), 20) << "right steer turns right (+X)";
    EXPECT_GT(o.Position().x, 0.5f);
    EXPECT_GT(v.SteerAngle(), 20);
    // Wheels 0 and 2 stand for the front and the rear axle here; a front wheel reports exactly the
    // controller's angle.
    EXPECT_EQ(v.Wheels()[0].steerAngle, v.SteerAngle());
    EXPECT_EQ(v.Wheels()[2].steerAngle, 0) << "rear wheels do not steer";
    const float h = Heading(o);
    Drive(v, 1, {.gas = 0.3f, .steer = -1});
    EXPECT_LT(Heading(o), h - 20) << "left steer turns back";
}

TEST_F(VehicleTest, TheSteeringSensitivityBendsPartInputsAndTheTurnRateOfThePlayersVehicles) {
    Ground();
    // Standing still (full lock), after a tenth of a second and after settling, by sensitivity.
    struct Case {
        float sensitivity;
        float steer;
        float settledShare;  // of full lock
    };
    // The settled share is the input's size raised to 1 / sensitivity, with its sign kept: 0.25 at
    // 2 gives 0.25 ^ 0.5 = 0.5, and 0.5 at 0.5 gives 0.5 ^ 2 = 0.25. Full input stays 1 at any
    // sensitivity. A sensitivity that is not a number behaves as 1.
    const Case cases[] = {{1, 0.5f, 0.5f},
                          {2, 0.25f, 0.5f},
                          {0.5f, 0.5f, 0.25f},
                          {2.5f, 1, 1},
                          {0.25f, 1, 1},
                          {1, -0.5f, -0.5f},
                          {4, 0.25f, 0.5f},  // held at 2.5: 0.25 ^ 0.4
                          {std::nanf(""), 0.5f, 0.5f}};
    for (const Case& c : cases) {
        DriveSettings::Instance().steeringSensitivity = c.sensitivity;
        auto& v = Spawn(VehicleSetup::Compact());
        Drive(v, 2, {.steer = c.steer});
        const float lock = v.Setup().maxSteerAngle;
        // The case with sensitivity 4 takes its expected share from here and not from the table:
        // 0.25 ^ 0.4 is about 0.574. Without the limit of 2.5 it would be 0.25 ^ 0.25, about
        // 0.707.
        const float want = c.sensitivity == 4 ? std::pow(0.25f, 0.4f) : c.settledShare;
        EXPECT_NEAR(v.SteerAngle() / lock, want, 0.02f) << c.sensitivity << " " << c.steer;
        // The next case spawns at the same place, so this vehicle is destroyed and a frame run
        // first; two bodies in one spot would push each other about.
        engine->Destroy(v.GetObject());
        engine->Frame(1.0 / 60);
    }
    // The front wheels swing over twice as fast at 2.
    float after[2];
    for (int i = 0; i < 2; ++i) {
        DriveSettings::Instance().steeringSensitivity = i == 0 ? 1.0f : 2.0f;
        auto& v = Spawn(VehicleSetup::Compact(), Vec3(0, 0, 20.0f * static_cast<float>(i)));
        Drive(v, 0.06, {.steer = 1});  // short of full lock either way
        after[i] = v.SteerAngle();
        engine->Destroy(v.GetObject());
        engine->Frame(1.0 / 60);
    }
    EXPECT_NEAR(after[1], 2 * after[0], 0.5f);
    // A computer-driven vehicle steers as built.
    DriveSettings::Instance().steeringSensitivity = 0.5f;
    auto& cart = Spawn(VehicleSetup::Compact());
    // With the setting at 0.5, a player's half steer would settle at 0.25 of the lock; this
    // vehicle must reach 0.5.
    cart.externalController = true;
    Drive(cart, 2, {.steer = 0.5f});
    EXPECT_NEAR(cart.SteerAngle() / cart.Setup().maxSteerAngle, 0.5f, 0.02f);
}

TEST_F(VehicleTest, SteeringLockShrinksWithSpeed) {
    Ground();
    auto& v = Spawn(VehicleSetup::Compact());
    Drive(v, 0.5, {.steer = 1});
    const float standing = v.SteerAngle();
    EXPECT_NEAR(standing, v.Setup().maxSteerAngle, 0.5f) << "full lock for parking";
    // Picks up speed with the wheels straight, so that the steering that follows starts at high
    // speed.
    Drive(v, 12, {.gas = 1});
    Drive(v, 0.5, {.gas = 1, .steer = 1});
    EXPECT_LT(v.SteerAngle(), standing * 0.5f);
}

// The turning radius at walking pace and full lock, from speed over yaw rate.
float TurningRadius(VehicleTest& t, VehicleController& v) {
    // Radius is speed over yaw rate: 7.2 km/h is 2 m/s, and at 0.5 rad/s that makes a circle of 4
    // m.
    float radius = 0;
    t.Drive(v, 1, {});
    // Creep forward at full lock; keep the speed low with part throttle.
    for (int i = 0; i < 360; ++i) {
        const float speed = std::abs(v.ForwardSpeed());
        // The throttle is decided afresh each frame, half gas below 8 km/h and none above, which
        // holds a walking pace for the six seconds. Faster driving would shrink the steering lock
        // and widen the circle.
        t.Drive(v, 1.0 / 60, {.gas = speed < 8 ? 0.5f : 0.0f, .steer = 1});
    }
    const float yawRate = std::abs(v.Body()->AngularVelocity().y);
    // A vehicle that hardly turns gets a huge radius in place of a division by nearly zero, so the
    // car's upper bound of 8 m fails clearly.
    radius = yawRate > 1e-3f ? std::abs(v.ForwardSpeed() / 3.6f) / yawRate : 1e9f;
    return radius;
}

TEST_F(VehicleTest, TruckTurnsWiderThanCompact) {
    Ground();
    auto& car = Spawn(VehicleSetup::Compact(), Vec3(-50, 0, 0));
    const float carRadius = TurningRadius(*this, car);
    auto& truck = Spawn(VehicleSetup::Truck(), Vec3(50, 0, 0), Quat(1, 0, 0, 0), "Truck");
    const float truckRadius = TurningRadius(*this, truck);
    EXPECT_GT(carRadius, 2.5f);
    EXPECT_LT(carRadius, 8.0f);
    EXPECT_GT(truckRadius, carRadius * 1.5f);
}

// ---- standing still ---------------------------------------------------------------------------

TEST_F(VehicleTest, DoesNotCreepWithNoInput) {
    Ground();
    auto& v = Spawn(VehicleSetup::Compact(), Vec3(3, 0.3f, -2));  // dropped from a little height
    Object& o = v.GetObject();
    // Lets the drop and the bounce die out, so the start position recorded next is one at rest.
    Drive(v, 2, {});
    const Vec3 start = o.Position();
    const float heading = Heading(o);
    Drive(v, 10, {});
    EXPECT_LT(glm::length(o.Position() - start), 0.01f);
    EXPECT_NEAR(Heading(o), heading, 0.05f);
    EXPECT_TRUE(v.Holding());
    EXPECT_NEAR(v.ForwardSpeed(), 0, 0.01f);
}

TEST_F(VehicleTest, StopsDeadAfterCoastingDown) {
    Ground();
    auto& v = Spawn(VehicleSetup::Compact());
    Object& o = v.GetObject();
    Drive(v, 2, {.gas = 1});
    // Twenty seconds is the time allowed for rolling to a stop; the five seconds after it must
    // then show no movement.
    Drive(v, 20, {});
    const Vec3 p = o.Position();
    Drive(v, 5, {});
    EXPECT_LT(glm::length(o.Position() - p), 0.01f);
}

struct SlopeCase {
    const char* name;
    float uphillHeading;  // 0: nose uphill, 180: nose downhill
};

class SlopeTest : public VehicleTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(SlopeTest, HandbrakeHoldsOnATenDegreeSlope) {
    // The ground rises towards -Z by 10 degrees (a rotation about +X tilts +Z downwards).
    Object& g = Ground(10);
    const Quat tilt = g.Rotation();
    // The slope rises towards -Z while an unturned vehicle faces +Z, hence the extra 180 degrees:
    // heading 0 becomes a half turn, nose uphill, and 180 becomes a full turn, nose downhill.
    const Quat yaw = glm::angleAxis(glm::radians(GetParam().uphillHeading + 180), Vec3(0, 1, 0));
    // The yaw applies first and the tilt second, so the vehicle turns within the plane of the
    // slope and lies flat on it whichever way it faces.
    auto& v = Spawn(VehicleSetup::Compact(), Vec3(0), tilt * yaw);
    Object& o = v.GetObject();
    Drive(v, 1.5, {.handbrake = 1});
    const Vec3 start = o.Position();
    Drive(v, 8, {.handbrake = 1});
    EXPECT_LT(glm::length(o.Position() - start), 0.02f);
    // The start position is kept from before, so both phases together may drift 3 cm at most.
    Drive(v, 4, {});
    EXPECT_LT(glm::length(o.Position() - start), 0.03f) << "nor without input";
}

INSTANTIATE_TEST_SUITE_P(Facing, SlopeTest,
                         ::testing::Values(SlopeCase{"Uphill", 0}, SlopeCase{"Downhill", 180},
                                           SlopeCase{"Across", 90}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleTest, ReleasedOnASlopeWithGasItClimbs) {
    Object& g = Ground(10);
    auto& v = Spawn(VehicleSetup::Compact(), Vec3(0),
                    g.Rotation() * glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0)));
    Object& o = v.GetObject();
    Drive(v, 1, {});
    const float y = o.Position().y;
    Drive(v, 3, {.gas = 1});
    // On a 10 degree slope, one metre of height takes about 5.8 m of driving, far more than
    // settling could account for.
    EXPECT_GT(o.Position().y, y + 1) << "gas overrides the hold and climbs";
}

// ---- control flags and wiring --------------------------------------------------------------

TEST_F(VehicleTest, WithoutControlThePedalsCountAsReleased) {
    Ground();
    auto& v = Spawn(VehicleSetup::Compact());
    v.canControl = false;
    Object& o = v.GetObject();
    Drive(v, 3, {.gas = 1, .steer = 1});
    // The vehicle spawned at the origin, so the length of its position is the distance it moved.
    EXPECT_LT(glm::length(o.Position()), 0.02f);
}

TEST_F(VehicleTest, AddsTheBodyColliderAndRigidbody) {
    auto& v = Spawn(VehicleSetup::Truck());
    Object* col = v.GetObject().Find("colBody");
    ASSERT_NE(col, nullptr);
    auto* box = col->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, VehicleSetup::Truck().bodySize);
    EXPECT_NEAR(box->center.y, 0.45f + 2.9f / 2, 1e-5f);
    ASSERT_NE(v.Body(), nullptr);
    EXPECT_EQ(v.Body()->Mass(), 7000);
    // The pointer to the box is used again after this call, which holds because the setup resizes
    // the existing collider instead of replacing it.
    v.ApplySetup(VehicleSetup::Compact());
    EXPECT_EQ(v.GetObject().ChildCount(), 1u) << "a new setup reuses the body collider";
    EXPECT_EQ(box->size, VehicleSetup::Compact().bodySize);
}

TEST_F(VehicleTest, WheelStateFollowsTheWheels) {
    Ground();
    const VehicleSetup setup = VehicleSetup::Compact();
    auto& v = Spawn(setup);
    Drive(v, 1, {});
    ASSERT_EQ(v.Wheels().size(), 4u);
    for (const WheelState& w : v.Wheels()) {
        EXPECT_TRUE(w.grounded);
        // The vehicle's origin is at ground level when it stands, so a resting wheel's centre sits
        // one radius above it.
        EXPECT_NEAR(w.localPosition.y, setup.wheelRadius, 0.03f);
        EXPECT_NEAR(std::abs(w.localPosition.x), setup.trackWidth / 2, 1e-3f);
        EXPECT_NEAR(std::abs(w.localPosition.z), setup.wheelbase / 2, 1e-3f);
        // Ties the flags to the vehicle's own axes: front wheels have positive z, left wheels
        // negative x.
        EXPECT_EQ(w.front, w.localPosition.z > 0);
        EXPECT_EQ(w.left, w.localPosition.x < 0);
        EXPECT_EQ(w.radius, setup.wheelRadius);
    }
    const float spin = v.Wheels()[0].spinAngle;
    Drive(v, 0.25, {.gas = 1});
    EXPECT_GT(v.Wheels()[0].spinAngle, spin) << "rolling forward spins the wheels forward";
}

TEST_F(VehicleTest, SpawnEventNamesEveryStartingVehicle) {
    std::vector<std::pair<std::string, bool>> seen;
    // The listener reads externalController at the moment the event fires, so the list shows when
    // that happens as well as for whom.
    engine::Connection link = VehicleController::onPlayerVehicleSpawned.Connect(
        [&](VehicleController& v) { seen.emplace_back(v.GetObject().name, v.externalController); });
    Ground();
    Spawn(VehicleSetup::Compact(), Vec3(0), Quat(1, 0, 0, 0), "Player");
    auto& ai = Spawn(VehicleSetup::Compact(), Vec3(10, 0, 0), Quat(1, 0, 0, 0), "Bot");
    // Set after Spawn but before the first frame. Seeing true for the bot means the event waits
    // for that frame, which leaves the caller time to configure a new vehicle.
    ai.externalController = true;
    engine->Frame(1.0 / 60);
    // The vehicle spawned after this must not appear in the list, which proves that the
    // disconnected listener is no longer called.
    link.Disconnect();
    Spawn(VehicleSetup::Compact(), Vec3(-10, 0, 0), Quat(1, 0, 0, 0), "Late");
    engine->Frame(1.0 / 60);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"Player", false}, {"Bot", true}}));
}

TEST_F(VehicleTest, DeactivatingAndDestroyingADrivingVehicleIsSafe) {
    Ground();
    auto& v = Spawn(VehicleSetup::Compact());
    Object& o = v.GetObject();
    Drive(v, 1, {.gas = 1});
    o.SetActive(false);
    for (int i = 0; i < 30; ++i)
        engine->Frame(1.0 / 60);
    o.SetActive(true);
    Drive(v, 1, {.gas = 1});
    EXPECT_GT(v.ForwardSpeed(), 5);
    // Removes only the rigid body and keeps driving, so the controller has to cope with its body
    // vanishing before the whole object is destroyed.
    engine->Destroy(*v.Body());
    Drive(v, 0.5, {.gas = 1});
    engine->Destroy(o);
    for (int i = 0; i < 30; ++i)
        engine->Frame(1.0 / 60);
    // Zero shows that neither the separately destroyed body nor the object left anything
    // registered with the physics world.
    EXPECT_EQ(engine::PhysicsWorld::Get().BodyCount(), 0u);
}

}  // namespace
}  // namespace sdk::drive::testing

namespace sdk::drive::testing {
namespace {

// With the keyboard controller type the package reads the keys itself.
TEST_F(VehicleTest, KeyboardControllerTypeDrivesFromTheKeys) {
    using engine::Key;
    DriveSettings::Instance().controllerType = ControllerType::Keyboard;
    engine::ScriptedInput keys;
    Ground();
    auto& v = Spawn(VehicleSetup::Compact());
    auto& bot = Spawn(VehicleSetup::Compact(), Vec3(20, 0, 0), Quat(1, 0, 0, 0), "Bot");
    bot.externalController = true;
    // Steps the engine directly instead of through Drive, so no pedals from the test mix with the
    // keys.
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(1.0 / 60);
    };
    keys.PressKey(Key::W);
    keys.PressKey(Key::D);
    frames(2);
    EXPECT_EQ(v.Inputs().gas, 1);
    EXPECT_EQ(v.Inputs().steer, 1);
    EXPECT_EQ(v.Inputs().boost, 1);
    EXPECT_EQ(bot.Inputs().gas, 0) << "computer-driven vehicles ignore the keyboard";
    keys.PressKey(Key::LeftShift);
    keys.PressKey(Key::Space);
    keys.PressKey(Key::A);
    frames(1);
    EXPECT_EQ(v.Inputs().boost, VehicleController::kMaxBoost);
    EXPECT_EQ(v.Inputs().handbrake, 1);
    // A was pressed while D was still held: -1 and +1 sum to 0.
    EXPECT_EQ(v.Inputs().steer, 0) << "left and right together cancel";
    keys.ReleaseKey(Key::W);
    keys.ReleaseKey(Key::D);
    keys.ReleaseKey(Key::Space);
    // A and the left shift stay down from the step before. With D let go, A alone now steers to
    // -1, and Down works as the brake.
    keys.PressKey(Key::Down);
    frames(1);
    EXPECT_EQ(v.Inputs().gas, 0);
    EXPECT_EQ(v.Inputs().brake, 1);
    EXPECT_EQ(v.Inputs().steer, -1);
    EXPECT_EQ(v.Inputs().handbrake, 0);

    // Down is still held here. If the keys' reading stayed in force the brake would be 1, so the
    // 0.25 set below shows that it was dropped.
    DriveSettings::Instance().controllerType = ControllerType::Mobile;
    v.driverInput.Set(InputSource::Panel, {.brake = 0.25f});
    frames(1);
    EXPECT_EQ(v.Inputs().brake, 0.25f) << "with the mobile type the game's values stand";
    EXPECT_FALSE(v.driverInput.IsSet(InputSource::KeysAndPad)) << "the keys' reading is let go";
}

}  // namespace
}  // namespace sdk::drive::testing

namespace sdk::drive::testing {
namespace {

// Sits on the vehicle's root object while the body box belongs to the child colBody, so an entry
// in its list means the collision was passed up to the root.
class CrashLog : public engine::Component {
  public:
    std::vector<std::string> hits;
    void OnCollisionEnter(engine::Collision& c) override {
        // Names the other object, its tag and the collider touched, so a single string comparison
        // checks all three.
        hits.push_back(c.GetObject().name + "/" + c.GetObject().tag + "/" + c.collider->Name());
    }
};

TEST_F(VehicleTest, DrivingIntoAnObstacleReachesTheVehicleRoot) {
    Ground();
    Object& wall = Object::Create("Barrier");
    wall.tag = "Obstacle";
    // The box is 2 m high and centred at height 1, so it stands on the ground, and its near face
    // is at z = 14.75.
    wall.SetPosition(Vec3(0, 1, 15));
    wall.AddComponent<engine::BoxCollider>().size = Vec3(6, 2, 0.5f);
    auto& v = Spawn(VehicleSetup::Compact());
    auto& log = v.GetObject().AddComponent<CrashLog>();
    Drive(v, 4, {.gas = 1});
    // It may bounce off and, on full gas, touch again; the ground is met by the wheel rays only.
    ASSERT_FALSE(log.hits.empty());
    // A contact with the ground would show up here under another name and fail the comparison.
    for (const auto& h : log.hits)
        EXPECT_EQ(h, "Barrier/Obstacle/Barrier");
    // The position is the vehicle's origin, not its nose, so it has to stay well short of the
    // barrier's centre; an origin beyond z = 13 would mean the body had sunk into it or gone
    // through.
    EXPECT_LT(v.GetObject().Position().z, 15 - 2.0f) << "the body box stopped at the barrier";
}

}  // namespace
}  // namespace sdk::drive::testing
