#pragma once

#include "engine/core/math.h"

namespace engine {

// The pointer id of the mouse; touches have ids from 0.
inline constexpr int kMousePointerId = -1;

enum class TouchPhase { Began, Moved, Stationary, Ended };

// A pointer as seen in one frame. Screen points are in pixels with the origin at the
// bottom-left corner, y up. delta is the movement since the previous frame (0 when it began).
struct Touch {
    int id = 0;
    Vec2 position{0, 0};
    Vec2 delta{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
