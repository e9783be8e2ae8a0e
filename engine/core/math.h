#pragma once

#include <cstdint>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Rotations are stored as quaternions; Euler angles are in degrees, applied Z, then X, then Y,
// the usual order for a Y-up world.
Quat QuatFromEuler(const Vec3& degrees);
Vec3 EulerFromQuat(const Quat& q);
// a + b, held at the ends of int instead of wrapping round: every addition to coins, scores and
// counters goes through this.
inline int SaturatingAdd(int a, std::int64_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return static_cast<int>(sum);
}

inline Quat IdentityQuat() {
    return Quat(1, 0, 0, 0);
}

}  // namespace engine
