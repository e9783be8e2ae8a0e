// The browser build's decisions from the page's events: which animation frames run a game
// frame on screens of 60 to 120 Hz, and the device's motion turned into the game's gravity.
#include "app/web_frames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace app {
namespace {

// Game frames run in a second of animation frames at hz, with the browser's jitter of up to
// a millisecond either way.
int FramesInASecond(double hz, int fps) {
    FrameSkipper skipper;
    int run = 0;
    for (int i = 0; i < static_cast<int>(hz * 10); ++i) {
        const double jitter = (i % 3 - 1) * 0.9;
        if (skipper.Due(i * 1000.0 / hz + jitter, fps)) ++run;
    }
    return run / 10;
}

TEST(BrowserFrames, KeepTheGameAtItsRateOnEveryScreen) {
    struct Case {
        double hz;
        int fps;
        int expected;
    };
    const Case cases[] = {
        {60, 60, 60},  {120, 60, 60}, {90, 60, 60}, {144, 60, 60},
        {75, 60, 60},  {120, 30, 30}, {30, 60, 30},  // a slow screen runs every frame
        {120, 0, 120},                               // no cap: every animation frame
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FramesInASecond(c.hz, c.fps), c.expected, 1) << c.hz << " Hz at " << c.fps;
}

TEST(BrowserFrames, AFrameHeldUpStartsTheCountAgain) {
    FrameSkipper skipper;
    EXPECT_TRUE(skipper.Due(0, 60));
    EXPECT_TRUE(skipper.Due(500, 60));  // the tab came back after half a second
    // The next ones are a period apart from there, not a catch-up of thirty frames.
    EXPECT_FALSE(skipper.Due(508, 60));
    EXPECT_TRUE(skipper.Due(516.7, 60));
}

TEST(BrowserMotion, PortraitAxesTurnIntoThePicturesAxes) {
    constexpr double g = 9.80665;
    struct Case {
        const char* posture;
        double x, y, z;
        int angle;
        engine::Vec3 gravity;
    };
    const Case cases[] = {
        {"face up on a table", 0, 0, g, 0, {0, 0, -1}},
        {"upright in portrait", 0, g, 0, 0, {0, -1, 0}},
        // Held upright in landscape with its top to the left: the pull is down the picture.
        {"landscape, top to the left", g, 0, 0, 90, {0, -1, 0}},
        {"landscape, top to the right", -g, 0, 0, 270, {0, -1, 0}},
        // Tipped to the right in landscape (top to the left): gravity pulls to the picture's
        // right, which is the portrait's down.
        {"landscape, tipped right", 0, g, 0, 90, {1, 0, 0}},
        {"upside down in portrait", 0, -g, 0, 180, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        engine::Vec3 out{9, 9, 9};
        ASSERT_TRUE(MotionToGravity(c.x, c.y, c.z, c.angle, out)) << c.posture;
        EXPECT_NEAR(out.x, c.gravity.x, 1e-6) << c.posture;
        EXPECT_NEAR(out.y, c.gravity.y, 1e-6) << c.posture;
        EXPECT_NEAR(out.z, c.gravity.z, 1e-6) << c.posture;
    }
}

TEST(BrowserMotion, RefusesWhatIsNotAReading) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    engine::Vec3 out{1, 2, 3};
    EXPECT_FALSE(MotionToGravity(nan, 0, 0, 0, out));
    EXPECT_FALSE(MotionToGravity(0, inf, 0, 0, out));
    EXPECT_FALSE(MotionToGravity(0, 0, 9.8, 45, out));
    EXPECT_FALSE(MotionToGravity(0, 0, 9.8, -90, out));
    EXPECT_EQ(out, engine::Vec3(1, 2, 3));
}

}  // namespace
}  // namespace app
