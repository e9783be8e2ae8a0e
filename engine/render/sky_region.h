#pragma once

#include <array>

#include "engine/core/math.h"

namespace engine {

// The part of the screen where the sky can show: above a plane through the camera that dips
// a few degrees under the horizon ahead of it (between 5 and 10 degrees across the view). The
// ground covers everything below that, so the sky's pixels need not be looked at there.
struct SkyRegion {
    // Corners in normalised device coordinates, in order round the outline; unused ones repeat
    // the last, so that the outline always makes a fan of three triangles.
    std::array<Vec2, 5> corners{};
    int count = 0;  // 0: no sky in view

    static constexpr int kFanVertices = 9;
    // The whole screen (for painting a cube face, say).
    static SkyRegion WholeScreen();
    // What the view of this view-projection matrix can see of the sky.
    static SkyRegion Of(const Mat4& viewProj, const Vec3& cameraPos);
};

}  // namespace engine
