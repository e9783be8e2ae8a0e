#pragma once

namespace engine {

// Tilt for a machine with no accelerometer: two keys tip a phone that is not there. Holding one
// tips the reading's x towards kMaxTilt g on its side at kTiltRate g a second; with neither (or
// both) held it levels out again at kLevelRate.
struct KeyTilt {
    static constexpr float kMaxTilt = 0.4f;    // g
    static constexpr float kTiltRate = 1.6f;   // g per second
    static constexpr float kLevelRate = 2.4f;  // g per second

    // The next x reading for a key direction (-1 left, 0 none, 1 right) after dt seconds.
    static float Step(float x, int direction, float dt);
};

}  // namespace engine
