#pragma once

#include "engine/core/math.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

// The six planes of a view frustum, from a view-projection matrix in OpenGL clip space.
struct Frustum {
    Vec4 planes[6];  // xyz normal pointing inside, w offset: inside when dot(n, p) + w >= 0

    static Frustum FromMatrix(const Mat4& viewProjection);
    // False only when the box lies wholly outside one plane (a box near a corner may pass).
    bool Intersects(const Bounds& box) const;
    bool Contains(const Vec3& point) const;
};

}  // namespace engine
