/*
 * Checks how a navigation agent drives its object to a goal. The fixture makes a fresh engine and
 * agent, a test sets the limits and the goal, then plays frames and reads the object back. Frame
 * counts stand for time, 60 to the second, and the expected distances and angles rest on that.
 */
#include "engine/nav/nav_agent.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace engine {
namespace {

class NavAgentTest : public ::testing::Test {
  protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1.0 / 60);
    }
    // Members initialise in declaration order, so the engine exists before the mover is created.
    Engine engine;
    Object& mover = Object::Create("Mover");
    NavMeshAgent& agent = mover.AddComponent<NavMeshAgent>();
};

TEST_F(NavAgentTest, DrivesToTheGoalOnTheGroundAndStops) {
    agent.speed = 4;
    agent.acceleration = 8;
    mover.SetPosition({0, 2, 0});
    ASSERT_TRUE(agent.SetDestination({0, 0, 20}));
    Frames(60);
    EXPECT_NEAR(glm::length(agent.Velocity()), 4, 1e-3);  // up to speed after half a second
    Frames(5 * 60);
    EXPECT_FALSE(agent.HasPath());
    EXPECT_NEAR(mover.Position().z, 20, 1e-4);
    // The goal lies at height 0, yet the object keeps its own height of 2.
    EXPECT_EQ(mover.Position().y, 2);
    EXPECT_EQ(glm::length(agent.Velocity()), 0);
    EXPECT_NEAR(mover.EulerAngles().y, 0, 1e-3);
}

TEST_F(NavAgentTest, TurnsTowardsItsHeadingAtItsTurnRate) {
    agent.angularSpeed = 90;
    agent.SetDestination({100, 0, 0});  // due +X: a quarter turn
    Frames(30);
    EXPECT_NEAR(mover.EulerAngles().y, 45, 1);
    Frames(60);
    EXPECT_NEAR(mover.EulerAngles().y, 90, 0.1);
}

TEST_F(NavAgentTest, StopsShortByTheStoppingDistanceAndHoldsWhilePaused) {
    agent.stoppingDistance = 2;
    agent.SetDestination({10, 0, 0});
    // The time scale must return to 1 below, or the drive would not start.
    Time::SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(mover.Position().x, 0);
    Time::SetTimeScale(1);
    Frames(10 * 60);
    EXPECT_NEAR(mover.Position().x, 8, 1e-3);
}

TEST_F(NavAgentTest, IgnoresAGoalThatIsNotANumber) {
    EXPECT_FALSE(agent.SetDestination({std::nanf(""), 0, 0}));
    EXPECT_FALSE(agent.HasPath());
}

}  // namespace
}  // namespace engine
