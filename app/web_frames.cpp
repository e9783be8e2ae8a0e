#include "app/web_frames.h"

#include <cmath>

namespace app {

bool FrameSkipper::Due(double nowMs, int fps) {
    if (fps <= 0) return true;
    const double period = 1000.0 / fps;
    if (dueMs_ >= 0 && nowMs < dueMs_ - period / 4) return false;
    // Deadlines lie a period apart so the rate holds on screens whose rate is not a multiple of
    // it; a frame held up by more than a period starts the count again instead of hurrying.
    dueMs_ = dueMs_ < 0 || nowMs - dueMs_ > period ? nowMs + period : dueMs_ + period;
    return true;
}

bool MotionToGravity(double x, double y, double z, int angle, engine::Vec3& out) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return false;
    double c = 0, s = 0;
    switch (angle) {
        case 0:
            c = 1;
            break;
        case 90:
            s = 1;
            break;
        case 180:
            c = -1;
            break;
        case 270:
            s = -1;
            break;
        default:
            return false;
    }
    // With the phone turned a quarter counter-clockwise (90) the picture's right is the
    // portrait's down and its up the portrait's right.
    const double px = x * c - y * s;
    const double py = x * s + y * c;
    constexpr double kG = 9.80665;
    out = engine::Vec3(static_cast<float>(-px / kG), static_cast<float>(-py / kG),
                       static_cast<float>(-z / kG));
    return true;
}

}  // namespace app
