#pragma once

// What the browser build decides from the page's events, kept apart from the page so that the
// desktop's tests hold it: which animation frames run a game frame, and the device's motion in
// the game's terms.

#include "engine/core/math.h"

namespace app {

// Phones fire animation frames at 60 to 120 Hz; the game keeps its own rate by running a frame
// only once its time has come and skipping the others (never running game frames faster).
// A callback up to a quarter period early still counts as on time, so a screen at the cap's
// own rate, with its jitter, runs every frame.
class FrameSkipper {
  public:
    // Whether the animation frame at nowMs (the page's clock) runs a game frame at fps (0: every
    // frame runs).
    bool Due(double nowMs, int fps);

  private:
    double dueMs_ = -1;  // when the next game frame is due; -1 before the first
};

// The device's motion as the page hands it over (accelerationIncludingGravity: m/s^2 along the
// portrait screen's axes, x right, y up, z out of the screen, as the push against gravity) and
// the screen's orientation angle (0, 90, 180, 270; 90 with the phone turned a quarter
// counter-clockwise, its top to the left) in the game's terms: the pull of gravity in g along
// the axes of the picture shown (a phone lying face up reads z = -1). False when a value is not
// finite or the angle is not a quarter turn; out is left as it was.
bool MotionToGravity(double x, double y, double z, int angle, engine::Vec3& out);

}  // namespace app
