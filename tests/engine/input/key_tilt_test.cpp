#include "engine/input/key_tilt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(KeyTiltTest, AKeyTipsTowardsItsSideAndLevelsOutWhenLetGo) {
    struct Case {
        float x;
        int direction;
        float dt, want;
    } cases[] = {
        {0, 1, 0.1f, KeyTilt::kTiltRate * 0.1f},
        {0, -1, 0.1f, -KeyTilt::kTiltRate * 0.1f},
        {0.39f, 1, 0.5f, KeyTilt::kMaxTilt},  // no further than the most
        {0.3f, 0, 0.05f, 0.3f - KeyTilt::kLevelRate * 0.05f},
        {-0.01f, 0, 1, 0},  // levels out without overshooting
        {0.4f, -1, 0.1f, 0.4f - KeyTilt::kTiltRate * 0.1f},
        {0, 5, 10, KeyTilt::kMaxTilt},  // odd directions count as a side, long gaps as 0.25 s
        {std::numeric_limits<float>::quiet_NaN(), 0, 0.1f, 0},
        {0.2f, 1, std::numeric_limits<float>::infinity(), 0.2f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(KeyTilt::Step(c.x, c.direction, c.dt), c.want, 1e-5f)
            << c.x << " " << c.direction << " " << c.dt;
    }
}

}  // namespace
}  // namespace engine
