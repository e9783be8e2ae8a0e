// The wheels of a recorded run's model: stored runs hold only the body's poses, so the wheels
// roll with the model's motion and the front ones steer by how it turns.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "content/vehicle_catalogue.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/play/run_playback.h"
#include "game/vehicle/motion_wheels.h"

namespace game {
namespace {

constexpr float kStep = 0.02f;

// A run at a steady speed (m/s, negative backwards) and steering angle (degrees, positive
// right), as a vehicle with this wheelbase drives it: each step turns it by ds tan(a) / L.
std::shared_ptr<RunRecord> SteadyRun(float speed, float steerDegrees, float wheelbase,
                                     int steps = 150) {
    auto run = std::make_shared<RunRecord>();
    float heading = 0;
    engine::Vec3 at{0};
    const float ds = speed * kStep;
    for (int i = 0; i < steps; ++i) {
        const engine::Quat rot = glm::angleAxis(heading, engine::Vec3(0, 1, 0));
        run->poses.push_back({at, rot});
        at += rot * engine::Vec3(0, 0, 1) * ds;
        heading += ds * std::tan(glm::radians(steerDegrees)) / wheelbase;
    }
    return run;
}

class RunWheelsTest : public ::testing::Test {
  protected:
    // Plays the run on a model of the first rally vehicle, a step a frame.
    RunPlayback& Play(std::shared_ptr<RunRecord> run, int steps) {
        RunPlayback& p = CreateRunModel("Model", Entry(), std::move(run), false);
        for (int i = 0; i < steps; ++i)
            Step(p);
        return p;
    }
    void Step(RunPlayback& p) {
        p.Advance();
        engine.Frame(kStep);
    }
    static const VehicleEntry* Entry() { return VehicleCatalogue::Get().Find(1, 1); }
    static MotionWheels& Wheels(RunPlayback& p) { return *p.GetComponent<MotionWheels>(); }
    static engine::Quat WheelTurn(RunPlayback& p, int wheel) {
        return Wheels(p).wheels[static_cast<std::size_t>(wheel)]->LocalRotation();
    }

    engine::Engine engine;
};

TEST_F(RunWheelsTest, TheWheelsRollWithTheDistanceDriven) {
    ASSERT_NE(Entry(), nullptr);
    const float radius = Entry()->setup.wheelRadius;
    for (float speed : {6.0f, -3.0f}) {
        SCOPED_TRACE(speed);
        RunPlayback& p = Play(SteadyRun(speed, 0, Entry()->setup.wheelbase), 2);
        const float before = Wheels(p).SpinAngle();
        const engine::Quat rear = WheelTurn(p, 2);
        for (int i = 0; i < 10; ++i)
            Step(p);
        const float rolled = speed * kStep * 10 / radius;  // radians
        EXPECT_NEAR(std::remainder(glm::radians(Wheels(p).SpinAngle() - before), 2 * 3.14159265f),
                    std::remainder(rolled, 2 * 3.14159265f), 1e-3);
        EXPECT_NE(rear, WheelTurn(p, 2)) << "the drawn wheel turned";
        EXPECT_NEAR(Wheels(p).SteerAngle(), 0, 0.01f);
        engine.Destroy(p.GetObject());
    }
}

TEST_F(RunWheelsTest, TheFrontWheelsSteerAsTheRunTurns) {
    ASSERT_NE(Entry(), nullptr);
    const float lock = Entry()->setup.maxSteerAngle;
    struct Case {
        float speed, steer, expect;
    } cases[] = {
        {8, 20, 20}, {8, -15, -15}, {-3, 20, 20}, {-3, -25, -25}, {8, 80, lock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " m/s at " << c.steer);
        RunPlayback& p = Play(SteadyRun(c.speed, c.steer, Entry()->setup.wheelbase), 100);
        EXPECT_NEAR(Wheels(p).SteerAngle(), c.expect, 0.5f);
        // The front wheels carry the steering about the up axis, the rear ones none.
        const engine::Vec3 frontAxle = WheelTurn(p, 0) * engine::Vec3(1, 0, 0);
        const engine::Vec3 rearAxle = WheelTurn(p, 3) * engine::Vec3(1, 0, 0);
        EXPECT_NEAR(glm::degrees(std::atan2(-frontAxle.z, frontAxle.x)), c.expect, 0.5f);
        EXPECT_NEAR(rearAxle.z, 0, 1e-4f);
        engine.Destroy(p.GetObject());
    }
}

TEST_F(RunWheelsTest, PausedOrRewoundTheWheelsStayPut) {
    ASSERT_NE(Entry(), nullptr);
    RunPlayback& p = Play(SteadyRun(8, 20, Entry()->setup.wheelbase), 60);
    const float spin = Wheels(p).SpinAngle();
    const float steer = Wheels(p).SteerAngle();
    p.paused = true;
    for (int i = 0; i < 10; ++i)
        Step(p);
    EXPECT_EQ(Wheels(p).SpinAngle(), spin);
    EXPECT_EQ(Wheels(p).SteerAngle(), steer);
    p.paused = false;
    p.Rewind();  // back to the start, ten metres away and turned
    engine.Frame(kStep);
    EXPECT_EQ(Wheels(p).SpinAngle(), spin) << "a jump rolls nothing";
    EXPECT_EQ(Wheels(p).SteerAngle(), steer);
}

}  // namespace
}  // namespace game
