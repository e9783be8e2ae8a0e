#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/core/camera.h"
#include "engine/core/hash.h"
#include "engine/core/object.h"
#include "engine/render/frustum.h"

namespace engine {
namespace {

// The turn that lays a shape built along +Y onto the chosen axis.
Mat4 AxisTurn(Axis axis) {
    switch (axis) {
        case Axis::X:  // +Y onto +X
            return glm::rotate(Mat4(1), glm::radians(-90.0f), Vec3(0, 0, 1));
        case Axis::Z:  // +Y onto +Z
            return glm::rotate(Mat4(1), glm::radians(90.0f), Vec3(1, 0, 0));
        case Axis::Y:
            break;
    }
    return Mat4(1);
}

bool HasAxis(Primitive p) {
    return p == Primitive::Cylinder || p == Primitive::Cone || p == Primitive::Capsule ||
           p == Primitive::Torus;
}

}  // namespace

Mat4 MeshRenderer::ShapeMatrix() const {
    Mat4 m = glm::translate(Mat4(1), offset);
    if (HasAxis(primitive)) m = m * AxisTurn(axis);
    return glm::scale(m, size);
}

Bounds MeshRenderer::LocalBounds() const {
    Vec3 lo(-0.5f);
    Vec3 hi(0.5f);
    if (primitive == Primitive::Plane) {
        lo.y = 0;
        hi.y = 0;
    } else if (primitive == Primitive::Convex && !convexPoints.empty()) {
        lo = Vec3(std::numeric_limits<float>::max());
        hi = -lo;
        for (const Vec3& p : convexPoints) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    const Mat4 m = ShapeMatrix();
    Bounds b{Vec3(std::numeric_limits<float>::max()), Vec3(-std::numeric_limits<float>::max())};
    for (int i = 0; i < 8; ++i) {
        const Vec3 c((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const Vec3 p = Vec3(m * Vec4(c, 1));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

Bounds MeshRenderer::WorldBounds() const {
    const Bounds local = LocalBounds();
    const Mat4 m = GetObject().LocalToWorld();
    Bounds b{Vec3(std::numeric_limits<float>::max()), Vec3(-std::numeric_limits<float>::max())};
    for (int i = 0; i < 8; ++i) {
        const Vec3 c((i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                     (i & 4) ? local.max.z : local.min.z);
        const Vec3 p = Vec3(m * Vec4(c, 1));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

bool MeshRenderer::IsVisibleFrom(const Camera& camera) const {
    if (!IsActiveAndEnabled() || !camera.IsActiveAndEnabled()) return false;
    const Frustum f = Frustum::FromMatrix(camera.ProjectionMatrix() * camera.ViewMatrix());
    return f.Intersects(WorldBounds());
}

bool MeshRenderer::IsVisible() const {
    for (const Camera* c : Camera::AllCameras()) {
        if (IsVisibleFrom(*c)) return true;
    }
    return false;
}

std::uint64_t MeshRenderer::ConvexKey() const {
    std::uint64_t h = kHashSeed;
    for (const Vec3& p : convexPoints) {
        for (float f : {p.x, p.y, p.z})
            h = HashBytes(h, &f, sizeof f);
    }
    return h;
}

}  // namespace engine
