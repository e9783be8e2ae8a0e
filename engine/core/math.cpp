/*
 * Converts between Euler degrees and quaternions; both directions rely on the same product, Ry *
 * Rx * Rz.
 */
#include "engine/core/math.h"

#include <cmath>

namespace engine {

Quat QuatFromEuler(const Vec3& d) {
    const Vec3 r = glm::radians(d);
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 EulerFromQuat(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    const Mat4 m = glm::mat4_cast(q);
    // m = Ry * Rx * Rz; column-major: m[col][row].
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin gives NaN.
    sx = std::fmax(-1.f, std::fmin(1.f, sx));
    float x = std::asin(sx), y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = 90 or -90, y and z turn about one axis, so y takes the combined turn: (90, 50,
        // 20) reads back as (90, 30, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    Vec3 deg = glm::degrees(Vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // -90 becomes 270; a tiny negative can round to exactly 360, which the next test turns
        // into 0.
        if (deg[i] < 0) deg[i] += 360.f;
        if (deg[i] >= 360.f) deg[i] -= 360.f;
    }
    return deg;
}

}  // namespace engine
