#include "engine/physics/collider.h"

#include <btBulletDynamicsCommon.h>

#include <atomic>

#include "engine/core/object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {
std::atomic<std::uint64_t> nextCreationId{1};
}

std::uint64_t NextPhysicsCreationId() {
    return nextCreationId++;
}

Collider::Collider() : creationId_(NextPhysicsCreationId()) {}

// The world removes the Bullet object before a registered collider goes away (OnDisable runs
// before destruction), so only owned memory is left to free here.
Collider::~Collider() = default;

void Collider::OnEnable() {
    PhysicsWorld::Get().Register(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Unregister(*this);
}

void Collider::Refresh() {
    bindingDirty_ = true;
    if (world_) world_->MarkDirty();
}

void Collider::GetBounds(Vec3& min, Vec3& max) const {
    btVector3 lo(0, 0, 0), hi(0, 0, 0);
    if (object_) {
        object_->getCollisionShape()->getAabb(object_->getWorldTransform(), lo, hi);
    } else if (body_ && body_->BulletBody() && shape_.shape) {
        const btTransform t =
            body_->BulletBody()->getWorldTransform() * bt::MakeTransform(localPos_, localRot_);
        shape_.shape->getAabb(t, lo, hi);
    }
    min = bt::FromBt(lo);
    max = bt::FromBt(hi);
}

Object& Collision::GetObject() const {
    return collider->GetObject();
}

}  // namespace engine
