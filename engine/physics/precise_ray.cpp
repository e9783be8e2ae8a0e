/*
 * Answers box hits from inside Bullet's broadphase filter: a box object is tested on the spot, any
 * nearer hit goes straight into the inherited result fields, and the pair is then declined so
 * Bullet never casts against it. Other shapes pass on to Bullet, and both paths compare against
 * m_closestHitFraction.
 */
#include "engine/physics/precise_ray.h"

#include <algorithm>

namespace engine::bt {

bool PreciseRayCallback::needsCollision(btBroadphaseProxy* proxy) const {
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!Accept(o)) return false;
    // A box that is a child of a compound goes to Bullet, because the object's own shape type is
    // then the compound.
    if (o->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        TestBox(o);
        return false;
    }
    return true;
}

void PreciseRayCallback::TestBox(const btCollisionObject* o) const {
    const auto* box = static_cast<const btBoxShape*>(o->getCollisionShape());
    const btVector3 half = box->getHalfExtentsWithMargin();
    const btTransform inv = o->getWorldTransform().inverse();
    const btVector3 from = inv * m_rayFromWorld;
    const btVector3 delta = inv.getBasis() * (m_rayToWorld - m_rayFromWorld);
    // Slabs: the ray enters the box at the latest entry over the three axes.
    btScalar enter = 0, leave = 1;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this slab would divide by almost zero; it either misses outright or
        // leaves the interval unchanged.
        if (btFabs(delta[i]) < SIMD_EPSILON) {
            if (from[i] < -half[i] || from[i] > half[i]) return;
            continue;
        }
        btScalar t0 = (-half[i] - from[i]) / delta[i];
        btScalar t1 = (half[i] - from[i]) / delta[i];
        btScalar s = -1;  // entering through the negative face
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        // With half extent 1, start -3 and delta 4, t0 is 0.5 and t1 is 1, so the ray enters
        // halfway through the negative face.
        if (t0 > enter) {
            enter = t0;
            axis = i;
            sign = s;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return;
    }
    if (axis < 0) return;  // the ray starts inside: no hit, as for other shapes
    auto* self = const_cast<PreciseRayCallback*>(this);
    if (enter >= self->m_closestHitFraction) return;
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    self->m_closestHitFraction = enter;
    self->m_collisionObject = o;
    self->m_hitNormalWorld = o->getWorldTransform().getBasis() * n;
    self->m_hitPointWorld = m_rayFromWorld.lerp(m_rayToWorld, enter);
}

}  // namespace engine::bt
