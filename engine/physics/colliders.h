#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

// A box: `center` and `size` in the object's local axes, scaled by the object's world scale.
class BoxCollider : public Collider {
  public:
    Vec3 center{0};
    Vec3 size{1};

    BuiltShape MakeShape(const Vec3& scale, bool forBody) const override;
    Vec3 Centre() const override { return center; }
    float Volume() const override { return size.x * size.y * size.z; }
};

// A sphere; its radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
  public:
    Vec3 center{0};
    float radius = 0.5f;

    BuiltShape MakeShape(const Vec3& scale, bool forBody) const override;
    Vec3 Centre() const override { return center; }
    float Volume() const override;
};

// A capsule along one local axis (0 x, 1 y, 2 z); `height` includes both caps.
class CapsuleCollider : public Collider {
  public:
    Vec3 center{0};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    BuiltShape MakeShape(const Vec3& scale, bool forBody) const override;
    Vec3 Centre() const override { return center; }
    float Volume() const override;
};

// A mesh given as points in the object's local space. Convex (the default): the convex hull of
// the points, usable on bodies. Not convex, with triangle `indices`: a triangle mesh, for static
// level geometry only (on a body it falls back to the hull). Without points it is the unit cube
// of a default box mesh.
class MeshCollider : public Collider {
  public:
    std::vector<Vec3> points;
    std::vector<std::uint32_t> indices;
    bool convex = true;

    BuiltShape MakeShape(const Vec3& scale, bool forBody) const override;
    float Volume() const override;
};

}  // namespace engine
