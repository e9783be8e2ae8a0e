/*
 * Casts a ray through the physics world and reports the nearest collider it meets. Raycast and
 * RaycastFiltered differ only in how they treat triggers; both go through Cast, which brings
 * Bullet's objects up to date, runs the ray test with a NearestHit and turns the result into a
 * RaycastHit. NearestHit decides through Accept which objects the ray can hit, and remembers which
 * child of a compound was struck so that ColliderOf can find its collider.
 */
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <functional>

#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/precise_ray.h"

namespace engine {
namespace {

constexpr float kFarAway = 1e5f;

using TriggerFilter = std::function<bool(const Collider&)>;

struct NearestHit : bt::PreciseRayCallback {
    NearestHit(const btVector3& from, const btVector3& to, bool triggers,
               const TriggerFilter* filter = nullptr)
        : PreciseRayCallback(from, to), hitTriggers(triggers), acceptTrigger(filter) {}

    bool Accept(const btCollisionObject* o) const override {
        if (o->hasContactResponse()) return true;
        // Without contact response: a trigger, or a body that has no colliders at all.
        if (!hitTriggers) return false;
        // Index -1 names no child: a trigger's object still gives its own collider, while a body
        // without parts gives null and the ray passes through it.
        const Collider* c = PhysicsWorld::ColliderOf(o, -1);
        return c && (!acceptTrigger || (*acceptTrigger)(*c));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        // For a body's compound shape Bullet reports the child's index here.
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    bool hitTriggers;
    const TriggerFilter* acceptTrigger;
    int childIndex = -1;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction,
                                                float maxDistance, bool hitTriggers) {
    return Cast(origin, direction, maxDistance, hitTriggers, nullptr);
}

std::optional<RaycastHit> PhysicsWorld::RaycastFiltered(const Vec3& origin, const Vec3& direction,
                                                        float maxDistance,
                                                        const TriggerFilter& acceptTrigger) {
    // An empty filter becomes null, which lets every trigger be hit.
    return Cast(origin, direction, maxDistance, true, acceptTrigger ? &acceptTrigger : nullptr);
}

std::optional<RaycastHit> PhysicsWorld::Cast(const Vec3& origin, const Vec3& direction,
                                             float maxDistance, bool hitTriggers,
                                             const TriggerFilter* acceptTrigger) {
    const float len = glm::length(direction);
    // Negated comparisons, so that NaN is turned away along with zero and negative values.
    if (!(len > 1e-9f) || !(maxDistance > 0)) return std::nullopt;
    // Objects moved since the last step would otherwise be hit at their old places.
    SyncTransforms();
    const float reach = std::isfinite(maxDistance) ? maxDistance : kFarAway;
    const Vec3 dir = direction / len;
    const btVector3 from = bt::ToBt(origin);
    const btVector3 to = bt::ToBt(origin + dir * reach);
    NearestHit cb(from, to, hitTriggers, acceptTrigger);
    world_->rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    Collider* c = ColliderOf(cb.m_collisionObject, cb.childIndex);
    if (!c) return std::nullopt;
    RaycastHit hit;
    hit.collider = c;
    hit.rigidbody = c->attachedRigidbody();
    hit.point = bt::FromBt(cb.m_hitPointWorld);
    hit.normal = glm::normalize(bt::FromBt(cb.m_hitNormalWorld));
    // The fraction is of the whole ray: 0.25 with a reach of 40 is a distance of 10.
    hit.distance = static_cast<float>(cb.m_closestHitFraction) * reach;
    return hit;
}

}  // namespace engine
