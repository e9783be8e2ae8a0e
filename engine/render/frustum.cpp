#include "engine/render/frustum.h"

namespace engine {

Frustum Frustum::FromMatrix(const Mat4& m) {
    // Rows of the matrix (glm is column-major: m[col][row]).
    auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Frustum f;
    f.planes[0] = r3 + r0;  // left
    f.planes[1] = r3 - r0;  // right
    f.planes[2] = r3 + r1;  // bottom
    f.planes[3] = r3 - r1;  // top
    f.planes[4] = r3 + r2;  // near
    f.planes[5] = r3 - r2;  // far
    for (Vec4& p : f.planes) {
        const float len = glm::length(Vec3(p));
        if (len > 0) p /= len;
    }
    return f;
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const Vec4& p : planes) {
        // The corner furthest along the plane's normal.
        const Vec3 v(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                     p.z >= 0 ? box.max.z : box.min.z);
        if (glm::dot(Vec3(p), v) + p.w < 0) return false;
    }
    return true;
}

bool Frustum::Contains(const Vec3& point) const {
    for (const Vec4& p : planes) {
        if (glm::dot(Vec3(p), point) + p.w < 0) return false;
    }
    return true;
}

}  // namespace engine
