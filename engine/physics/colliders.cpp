/*
 * Turns collider descriptions into Bullet shapes at a given world scale, and supplies the volumes
 * by which a body weights its parts. The scale is baked into the shape's sizes, so a changed scale
 * needs a new shape. No position is included: the caller places the shape at the collider's
 * centre. Boxes, spheres and capsules share a small lower size limit, and a mesh becomes a
 * triangle mesh, a box or a convex hull depending on its data and on whether a body will carry it.
 */
#include "engine/physics/colliders.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics/bullet_math.h"

namespace engine {
namespace {

float MaxAxis(const Vec3& s) {
    return std::max({s.x, s.y, s.z});
}
// Lower limit for half sizes and radii, so that a flat or zero-scaled collider still gives Bullet
// a shape with some thickness.
constexpr float kMinExtent = 0.001f;

}  // namespace

BuiltShape BoxCollider::MakeShape(const Vec3& scale, bool /*forBody*/) const {
    // Bullet takes half sizes. Size (2, 0, 1) at scale 1 gives (1, 0.001, 0.5), the zero axis
    // being lifted to the minimum.
    const Vec3 half = glm::max(glm::abs(size * scale) * 0.5f, Vec3(kMinExtent));
    auto box = std::make_unique<btBoxShape>(bt::ToBt(half));
    // Bullet's default margin rounds edges inward; keep it small for exact parking volumes.
    box->setMargin(std::min(0.01f, std::min({half.x, half.y, half.z}) * 0.5f));
    return {std::move(box), nullptr};
}

BuiltShape SphereCollider::MakeShape(const Vec3& scale, bool /*forBody*/) const {
    return {std::make_unique<btSphereShape>(std::max(kMinExtent, radius * MaxAxis(scale))),
            nullptr};
}

float SphereCollider::Volume() const {
    return 4.0f / 3.0f * std::numbers::pi_v<float> * radius * radius * radius;
}

BuiltShape CapsuleCollider::MakeShape(const Vec3& scale, bool /*forBody*/) const {
    const int axis = std::clamp(direction, 0, 2);
    const float along = scale[axis];
    // The cross-section stays round, so the larger of the two other axes sets the radius.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float r = std::max(kMinExtent, radius * across);
    // Bullet's height leaves out the caps. Height 2, radius 0.5, direction 1 and scale (1, 3, 2)
    // give r = 1 and h = 6 - 2 = 4; a capsule shorter than its caps becomes a sphere.
    const float h = std::max(0.0f, height * along - 2 * r);
    std::unique_ptr<btCollisionShape> s;
    if (axis == 0) {
        s = std::make_unique<btCapsuleShapeX>(r, h);
    } else if (axis == 2) {
        s = std::make_unique<btCapsuleShapeZ>(r, h);
    } else {
        s = std::make_unique<btCapsuleShape>(r, h);
    }
    return {std::move(s), nullptr};
}

float CapsuleCollider::Volume() const {
    const float h = std::max(0.0f, height - 2 * radius);
    return std::numbers::pi_v<float> * radius * radius * (h + 4.0f / 3.0f * radius);
}

namespace {

// Whether the points are the eight corners of an axis-aligned box centred on the origin; its
// half sizes go to `half`.
bool IsCentredBox(const std::vector<Vec3>& points, Vec3& half) {
    if (points.size() != 8) return false;
    Vec3 lo = points[0], hi = points[0];
    for (const Vec3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    constexpr float kEps = 1e-5f;
    // Opposite corners must cancel out, and every half size must exceed the tolerance, or the high
    // and low sides could not be told apart below.
    if (glm::length(lo + hi) > kEps || glm::min(hi.x, glm::min(hi.y, hi.z)) <= kEps) return false;
    int corners = 0;
    for (const Vec3& p : points) {
        bool onCorner = true;
        int bits = 0;
        for (int a = 0; a < 3; ++a) {
            if (std::abs(p[a] - hi[a]) <= kEps) {
                bits |= 1 << a;
            } else if (std::abs(p[a] - lo[a]) > kEps) {
                onCorner = false;
            }
        }
        if (!onCorner) return false;
        // Bit a of `bits` is set on the high side of axis a, so (+, -, +) is corner 5. A repeated
        // corner leaves another one unset and fails the 0xff test.
        corners |= 1 << bits;
    }
    if (corners != 0xff) return false;
    half = hi;
    return true;
}

}  // namespace

BuiltShape MeshCollider::MakeShape(const Vec3& scale, bool forBody) const {
    if (points.empty()) {
        BoxCollider unit;
        return unit.MakeShape(scale, forBody);
    }
    if (!convex && !forBody && indices.size() >= 3) {
        auto mesh = std::make_shared<btTriangleMesh>();
        // A trailing incomplete triple is ignored: 7 indices give 2 triangles.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const auto at = [&](std::uint32_t k) {
                return k < points.size() ? bt::ToBt(points[k] * scale) : btVector3(0, 0, 0);
            };
            mesh->addTriangle(at(indices[i]), at(indices[i + 1]), at(indices[i + 2]));
        }
        auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
        // The shape reads its triangles through a raw pointer, so the mesh is returned with it and
        // must live as long.
        return {std::move(shape), mesh};
    }
    // The hull of a box about the object's origin is that box: box contacts cost a fraction of
    // a general hull's.
    if (Vec3 half; IsCentredBox(points, half)) {
        // The points are unscaled here; the box code applies the scale once.
        BoxCollider box;
        box.size = half * 2.0f;
        return box.MakeShape(scale, forBody);
    }
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vec3& p : points)
        hull->addPoint(bt::ToBt(p * scale), false);
    // Points were added without updating the bounds, so they are computed once here.
    hull->recalcLocalAabb();
    hull->setMargin(0.01f);
    return {std::move(hull), nullptr};
}

float MeshCollider::Volume() const {
    if (points.empty()) return 1;
    Vec3 lo = points[0], hi = points[0];
    for (const Vec3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const Vec3 d = hi - lo;
    // Volume of the bounding box, used as a weight; the floor keeps flat meshes above zero.
    return std::max(1e-6f, d.x * d.y * d.z);
}

}  // namespace engine
