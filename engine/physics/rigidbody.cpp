/*
 * Holds a body's settings and motion on two sides: in its own fields while it is outside the
 * physics world, and in the Bullet body once it has joined. Getters and force calls pick the side
 * by inWorld_. Setters that need a rebuild store their value and go through Changed, which marks
 * the body dirty and tells the world. While that rebuild is due, steady forces are set aside in
 * the pending fields, because the present Bullet body is about to be replaced. Explosions are
 * reduced to one force at a point.
 */
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

Rigidbody::Rigidbody() : creationId_(NextPhysicsCreationId()) {}

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().Register(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Unregister(*this);
}

void Rigidbody::Changed() {
    dirty_ = true;
    if (world_) world_->MarkDirty();
}

void Rigidbody::SetMass(float mass) {
    // The floor keeps the mass above zero: AddForce divides impulses by it, and Bullet takes a
    // mass of zero to mean a static body. SetMass(0) therefore stores 1e-7.
    mass_ = std::max(mass, 1e-7f);
    Changed();
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Setting the value it already has must not cost a rebuild.
    if (kinematic_ == kinematic) return;
    if (inWorld_ && kinematic) {
        // A body turned kinematic stops where it is.
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
    }
    kinematic_ = kinematic;
    Changed();
}

void Rigidbody::SetSleepAfter(float seconds) {
    // Not a change the world rebuilds the body for: it reads the time before each step.
    sleepAfter_ =
        std::isfinite(seconds) ? std::clamp(seconds, 0.0f, kWorldSleepAfter) : kWorldSleepAfter;
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(0.0f, drag);
    Changed();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    Changed();
}

void Rigidbody::SetCollisionGroup(int group) {
    if (group == group_) return;
    group_ = group;
    Changed();
}

void Rigidbody::SetFreezeRotation(bool x, bool y, bool z) {
    freeze_[0] = x;
    freeze_[1] = y;
    freeze_[2] = z;
    // Applied to the live body directly, without a rebuild. A factor of 0 blocks turning about
    // that world axis: freezing x and z gives (0, 1, 0), which leaves only turning about y.
    if (inWorld_) {
        body_->setAngularFactor(btVector3(x ? 0 : 1, y ? 0 : 1, z ? 0 : 1));
    }
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
    comSet_ = true;
    com_ = local;
    Changed();
}

void Rigidbody::ResetCenterOfMass() {
    // Only the flag is cleared; com_ keeps its last value at this point.
    comSet_ = false;
    Changed();
}

Vec3 Rigidbody::WorldCenterOfMass() const {
    if (inWorld_) return bt::FromBt(body_->getCenterOfMassPosition());
    // Outside the world the local centre goes through the object's transform; a component with no
    // object can only return it as it stands.
    return ObjectPtr() ? GetObject().TransformPoint(com_) : com_;
}

Vec3 Rigidbody::Velocity() const {
    return inWorld_ ? bt::FromBt(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    // Stored even when Bullet does not get it, so that a body outside the world keeps the velocity
    // it was given.
    velocity_ = v;
    if (inWorld_ && !kinematic_) {
        body_->setLinearVelocity(bt::ToBt(v));
        // Bullet does not move a sleeping body whatever its velocity, so a real velocity wakes it.
        // Zero does not, or stopping a resting body would keep it awake.
        if (v != Vec3(0)) body_->activate(true);
    }
}

Vec3 Rigidbody::AngularVelocity() const {
    return inWorld_ ? bt::FromBt(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    angularVelocity_ = w;
    if (inWorld_ && !kinematic_) {
        body_->setAngularVelocity(bt::ToBt(w));
        if (w != Vec3(0)) body_->activate(true);
    }
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    // The turning part is the cross product of spin and lever arm: a body spinning at (0, 1, 0)
    // about a resting centre moves at (0, 0, -2) at a point 2 m along +x.
    return Velocity() + glm::cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

bool Rigidbody::IsSleeping() const {
    return inWorld_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (!inWorld_ || kinematic_) return;
    // Cleared before the state changes, so that a later wake-up does not resume the old motion.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (inWorld_) body_->activate(true);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (kinematic_) return;
    // A body waiting to be rebuilt (just turned dynamic, say) keeps a steady force for its
    // rebuild: the Bullet body it has now is replaced before the step.
    const bool steady = mode == ForceMode::Force || mode == ForceMode::Acceleration;
    if (!inWorld_ || (dirty_ && steady)) {
        switch (mode) {
            case ForceMode::Force:
                pendingForce_ += force;
                break;
            case ForceMode::Acceleration:
                // Stored as a force, so both steady modes share one sum: 3 m/s² on a mass of 2
                // adds 6.
                pendingForce_ += force * mass_;
                break;
            case ForceMode::Impulse:
                // Impulses have no step to wait for, so they become velocity here: an impulse of
                // 10 on a mass of 2 adds 5 m/s.
                velocity_ += force / mass_;
                break;
            case ForceMode::VelocityChange:
                velocity_ += force;
                break;
        }
        return;
    }
    // A sleeping body is not integrated, so the push would have no effect without waking it first.
    body_->activate(true);
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(bt::ToBt(force));
            break;
        case ForceMode::Acceleration:
            body_->applyCentralForce(bt::ToBt(force * mass_));
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(bt::ToBt(force));
            break;
        case ForceMode::VelocityChange:
            body_->setLinearVelocity(body_->getLinearVelocity() + bt::ToBt(force));
            break;
    }
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (kinematic_) return;
    if (!inWorld_) {
        AddForce(force, mode);  // no shape yet: the turning part is lost
        return;
    }
    if (dirty_ && (mode == ForceMode::Force || mode == ForceMode::Acceleration)) {
        const float scale = mode == ForceMode::Acceleration ? mass_ : 1.0f;
        pendingForce_ += force * scale;
        // The lever arm is taken now, from the present centre of mass. A force of (0, 0, 10)
        // applied 1 m along +x from it adds a torque of (0, -10, 0).
        pendingTorque_ += glm::cross(worldPoint - WorldCenterOfMass(), force * scale);
        return;
    }
    body_->activate(true);
    // Bullet wants the offset from the centre of mass in world axes, not the world point.
    const btVector3 rel = bt::ToBt(worldPoint) - body_->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            body_->applyForce(bt::ToBt(force), rel);
            break;
        case ForceMode::Acceleration:
            body_->applyForce(bt::ToBt(force * mass_), rel);
            break;
        case ForceMode::Impulse:
            body_->applyImpulse(bt::ToBt(force), rel);
            break;
        case ForceMode::VelocityChange:
            // Bullet divides the impulse by the mass again, so the centre gains the given velocity
            // while the offset still adds spin.
            body_->applyImpulse(bt::ToBt(force * mass_), rel);
            break;
    }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (kinematic_) return;
    if (!inWorld_ || (dirty_ && mode == ForceMode::Force)) {
        if (mode == ForceMode::Force || mode == ForceMode::Acceleration) pendingTorque_ += torque;
        return;
    }
    body_->activate(true);
    const btVector3 t = bt::ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Torque is inertia times angular acceleration; Bullet keeps the inverse tensor, so it
            // is inverted back first.
            body_->applyTorque(body_->getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + t);
            break;
    }
}

void Rigidbody::AddExplosionForce(float force, const Vec3& centre, float radius,
                                  float upwardsModifier, ForceMode mode) {
    if (kinematic_) return;
    // Nearest point of the body's bounds to the centre (the centre itself when inside).
    Vec3 nearest = WorldCenterOfMass();
    if (inWorld_) {
        btVector3 lo, hi;
        // The bounds are an axis-aligned box in world space, so clamping each coordinate of the
        // centre to it gives the nearest point. Outside the world there is no box, and the centre
        // of mass serves instead.
        body_->getCollisionShape()->getAabb(body_->getWorldTransform(), lo, hi);
        nearest = glm::clamp(centre, bt::FromBt(lo), bt::FromBt(hi));
    }
    const float distance = glm::length(nearest - centre);
    if (radius > 0 && distance > radius) return;
    // With force 100 and radius 10, a body 4 m away gets 60.
    const float strength = radius > 0 ? force * (1.0f - distance / radius) : force;
    // Exactly at the radius the strength is 0; returning here leaves a sleeping body asleep.
    if (strength == 0) return;
    const Vec3 from = centre - Vec3(0, upwardsModifier, 0);
    Vec3 dir = WorldCenterOfMass() - from;
    const float len = glm::length(dir);
    // With the centre of mass on the lowered centre there is no direction to normalise, so the
    // push goes straight up.
    dir = len > 1e-6f ? dir / len : Vec3(0, 1, 0);
    AddForceAtPosition(dir * strength, nearest, mode);
}

void Rigidbody::MovePosition(const Vec3& position) {
    // Only the target is noted here. A second call before it is taken up replaces the first.
    pendingPosition_ = position;
    if (world_) world_->syncAgain_ = true;
    if (inWorld_) body_->activate(true);
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    pendingRotation_ = rotation;
    if (world_) world_->syncAgain_ = true;
    if (inWorld_) body_->activate(true);
}

}  // namespace engine
