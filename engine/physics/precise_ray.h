#pragma once

#include <btBulletCollisionCommon.h>

namespace engine::bt {

// A closest-hit ray callback that tests box objects exactly. Bullet casts rays against convex
// shapes iteratively, with an error that grows with the shape: on a ground box a kilometre wide
// a ray lands a decimetre off, and beyond that it misses. Boxes (level geometry, triggers) are
// therefore tested here against their planes; everything else goes to Bullet. Subclasses filter
// objects with Accept.
struct PreciseRayCallback : btCollisionWorld::ClosestRayResultCallback {
    PreciseRayCallback(const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to) {}

    virtual bool Accept(const btCollisionObject* /*o*/) const { return true; }

    bool needsCollision(btBroadphaseProxy* proxy) const override;

  private:
    // Exact ray against a box object; records the hit when it is the nearest so far.
    void TestBox(const btCollisionObject* o) const;
};

}  // namespace engine::bt
