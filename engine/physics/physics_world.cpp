// The physics world on Bullet: colliders and bodies registered by the objects that carry them,
// built into Bullet's bodies when they change, stepped at the fixed step and written back.
// Sections (each starts with a "// ---- NAME" line):
//   helpers         scales, transforms, collider lookups, pair filtering
//   registration    colliders, bodies, step listeners
//   building        binding, rebuilding bodies and standalone colliders, triggers
//   stepping        moved objects in, the step, poses written back
#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/ground_contact.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// Bullet user index of an object: which component stands behind it.
constexpr int kBodyTag = 1;
// ColliderOf and ShouldPair cast the user pointer by this tag alone, so tag and pointer must
// always be set together.
constexpr int kColliderTag = 2;

// Bullet's world, which looks for a body it takes out from the back of its list of moving
// bodies: the last made (a burst's pieces) are the first to go, and a search from the front
// passed every other body for each of them. The list ends in the same order either way.
class DynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void removeRigidBody(btRigidBody* body) override {
        for (int i = m_nonStaticRigidBodies.size(); i-- > 0;) {
            if (m_nonStaticRigidBodies[i] != body) continue;
            m_nonStaticRigidBodies.swap(i, m_nonStaticRigidBodies.size() - 1);
            m_nonStaticRigidBodies.pop_back();
            break;
        }
        btCollisionWorld::removeCollisionObject(body);
    }
};

// Removes one pointer from a list keeping the order, looking from the back, where what was
// made last and goes first stands.
template <class T>
void EraseFromBack(std::vector<T*>& list, const T* item) {
    for (std::size_t i = list.size(); i-- > 0;) {
        if (list[i] != item) continue;
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

// Takes the place of Bullet's group and mask test for pairs. Bullet keeps an accepted pair while
// the bounds overlap without asking again, so a changed answer takes effect when the object is
// removed and added anew.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return PhysicsWorld::ShouldPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                        static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

// Mirrored objects have negative scale, but shapes need positive sizes. Scale comparisons use this
// too, so flipping a sign alone causes no rebuild.
Vec3 AbsScale(const Object& o) {
    return glm::abs(o.LossyScale());
}

// Bullet places a body by its centre of mass, so the offset is turned with the object and added to
// its position. WriteBack reverses this.
btTransform BodyTransform(const Object& o, const Vec3& com) {
    const Quat rot = glm::normalize(o.Rotation());
    return bt::MakeTransform(o.Position() + rot * com, rot);
}

// The shape's pose relative to a body's centre of mass, from the current object transforms.
void LocalToBody(const Collider& c, const Object& bodyObj, const Vec3& com, Vec3& pos, Quat& rot) {
    // Rotation and position are undone but not scale, because Bullet bodies have none and offsets
    // stay in world units. With an unrotated body at (10, 0, 0), com (0, 1, 0) and a collider
    // centre at (12, 0, 0), pos is (2, -1, 0).
    const Quat inv = glm::inverse(glm::normalize(bodyObj.Rotation()));
    const Object& co = c.GetObject();
    pos = inv * (co.TransformPoint(c.Centre()) - bodyObj.Position()) - com;
    rot = glm::normalize(inv * co.Rotation());
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
    // Pools for a level's few hundred touching pairs rather than the library's four thousand
    // (about 4 MB); past a pool, each further one is allocated on its own.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 512;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    boxOnGround_ = std::make_unique<BoxOnGroundContacts>(*dispatcher_, *config_);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    filter_ = std::make_unique<PairFilter>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                             config_.get());
    world_->setGravity(bt::ToBt(gravity_));
    // Static geometry is not re-bounded every step; moved statics are updated one by one.
    world_->setForceUpdateAllAabbs(false);
    if (Engine::HasCurrent()) {
        hook_ = Engine::Current().AddHook(FramePhase::PhysicsStep,
                                          [this] { Step(Time::FixedDeltaTime()); });
    }
}

PhysicsWorld::~PhysicsWorld() {
    hook_.Disconnect();
    // Components unregister when they are disabled, which the engine does before freeing them;
    // anything still here is detached so that nothing points into the dying world.
    for (Collider* c : colliders_) {
        if (!c) continue;
        if (c->object_) world_->removeCollisionObject(c->object_.get());
        c->registered_ = false;
        c->world_ = nullptr;
        SetBody(*c, nullptr);
    }
    for (Rigidbody* rb : bodies_) {
        if (rb->inWorld_) world_->removeRigidBody(rb->body_.get());
        rb->inWorld_ = false;
        rb->registered_ = false;
        rb->world_ = nullptr;
    }
    world_.reset();
}

PhysicsWorld& PhysicsWorld::Get() {
    return Engine::Current().Service<PhysicsWorld>();
}

// Unlike Get, this may return null, which callers have to check.
PhysicsWorld* PhysicsWorld::Find() {
    return Engine::HasCurrent() ? Engine::Current().FindService<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::SetGravity(const Vec3& g) {
    gravity_ = g;
    world_->setGravity(bt::ToBt(g));
    for (Rigidbody* rb : bodies_) {
        if (rb->inWorld_) rb->body_->activate(true);
    }
}

// Sums the versions from the object up to the root, so that a moved ancestor is noticed as well: 3
// + 5 + 2 = 10 becomes 11 when the parent's version goes up by one. Comparing it with a stored sum
// avoids comparing poses.
std::uint64_t PhysicsWorld::ChainVersion(const Object& o) {
    std::uint64_t v = 0;
    for (const Object* p = &o; p; p = p->Parent())
        v += p->TransformVersion();
    return v;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* obj, int childIndex) {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == kColliderTag) return static_cast<Collider*>(obj->getUserPointer());
    if (obj->getUserIndex() != kBodyTag) return nullptr;
    const auto* rb = static_cast<const Rigidbody*>(obj->getUserPointer());
    // Children are added to the compound in the order of parts_, so the child index is also the
    // index here.
    if (childIndex >= 0 && childIndex < static_cast<int>(rb->parts_.size())) {
        return rb->parts_[static_cast<std::size_t>(childIndex)];
    }
    // Without a usable index the answer is clear only for a single part; several parts, or none,
    // give null.
    return rb->parts_.size() == 1 ? rb->parts_[0] : nullptr;
}

bool PhysicsWorld::ShouldPair(const btCollisionObject* a, const btCollisionObject* b) {
    struct Side {
        const Rigidbody* body = nullptr;
        bool trigger = false;
        bool dynamic = false;
    };
    const auto side = [](const btCollisionObject* o, Side& s) {
        if (o->getUserIndex() == kBodyTag) {
            s.body = static_cast<const Rigidbody*>(o->getUserPointer());
            s.dynamic = !s.body->kinematic_;
            // Tests parts_ of a live body, so the list must be filled before the body is added to
            // the world.
            return !s.body->parts_.empty();  // a body without colliders touches nothing
        }
        if (o->getUserIndex() == kColliderTag) {
            const auto* c = static_cast<const Collider*>(o->getUserPointer());
            s.body = c->body_;
            s.trigger = c->isTrigger;
            return true;
        }
        return false;
    };
    Side sa, sb;
    if (!side(a, sa) || !side(b, sb)) return false;
    if (!sa.body && !sb.body) return false;           // static against static
    if (sa.body && sa.body == sb.body) return false;  // parts of one body
    if (sa.body && sb.body && sa.body->group_ != 0 && sa.body->group_ == sb.body->group_)
        return false;
    // Static pairs are gone by now, so a trigger pair has a body on at least one side, kinematic
    // or not. A solid pair needs a dynamic side: kinematic against static or kinematic makes no
    // contact.
    if (sa.trigger || sb.trigger) return true;
    return sa.dynamic || sb.dynamic;
}

// ---- registration ---------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
    if (c.registered_) return;
    c.registered_ = true;
    c.world_ = this;
    c.bindingDirty_ = true;
    c.slot_ = colliders_.size();
    colliders_.push_back(&c);
    dirty_ = true;
}

void PhysicsWorld::Unregister(Collider& c) {
    if (!c.registered_) return;
    Unbind(c);
    colliders_[c.slot_] = nullptr;
    ++colliderHoles_;
    c.registered_ = false;
    c.world_ = nullptr;
    dirty_ = true;
}

void PhysicsWorld::Register(Rigidbody& rb) {
    if (rb.registered_) return;
    rb.registered_ = true;
    rb.world_ = this;
    rb.dirty_ = true;
    bodies_.push_back(&rb);
    dirty_ = true;
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    if (!rb.registered_) return;
    for (Collider* c : std::vector<Collider*>(rb.bound_)) {
        Unbind(*c);
        c->bindingDirty_ = true;
    }
    TakeOut(rb);
    EraseFromBack(bodies_, &rb);
    rb.parts_.clear();
    rb.triggers_.clear();
    rb.registered_ = false;
    rb.dirty_ = true;
    rb.world_ = nullptr;
    dirty_ = true;
}

// Searches from the collider's own object upwards. An unregistered body is passed over, so a
// registered one further up can take the collider.
Rigidbody* PhysicsWorld::FindBody(const Collider& c) const {
    for (const Object* o = &c.GetObject(); o; o = o->Parent()) {
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->registered_) return rb;
    }
    return nullptr;
}

// ---- building ---------------------------------------------------------------------------------

void PhysicsWorld::Unbind(Collider& c) {
    DropPairs(c);
    if (c.object_) {
        world_->removeCollisionObject(c.object_.get());
        c.object_.reset();
    }
    if (Rigidbody* rb = c.body_) {
        if (c.kind_ == Collider::Kind::BodyPart) {
            if (rb->compound_ && c.shape_.shape)
                rb->compound_->removeChildShape(c.shape_.shape.get());
            // A body that collided as this part's own shape holds its (emptied) compound until
            // it is rebuilt, so that nothing meets the shape once it is gone.
            if (rb->body_ && rb->compound_ &&
                rb->body_->getCollisionShape() == c.shape_.shape.get())
                rb->body_->setCollisionShape(rb->compound_.get());
            std::erase(rb->parts_, &c);
            rb->dirty_ = true;
            dirty_ = true;
        } else {
            std::erase(rb->triggers_, &c);
        }
    }
    c.shape_ = {};
    c.kind_ = Collider::Kind::None;
    SetBody(c, nullptr);
}

void PhysicsWorld::CloseColliderHoles() {
    if (colliderHoles_ == 0) return;
    std::erase(colliders_, nullptr);
    for (std::size_t i = 0; i < colliders_.size(); ++i)
        colliders_[i]->slot_ = i;
    colliderHoles_ = 0;
}

void PhysicsWorld::ApplyChanges() {
    if (!dirty_) return;
    dirty_ = false;
    syncAgain_ = true;
    CloseColliderHoles();
    using Kind = Collider::Kind;
    for (Collider* c : colliders_) {
        Rigidbody* rb = FindBody(*c);
        const Kind kind = rb ? (c->isTrigger ? Kind::BodyTrigger : Kind::BodyPart)
                             : (c->isTrigger ? Kind::StaticTrigger : Kind::Static);
        if (c->bindingDirty_ || kind != c->kind_ || rb != c->body_) {
            Unbind(*c);
            c->kind_ = kind;
            SetBody(*c, rb);
            c->bindingDirty_ = true;
            if (rb) rb->dirty_ = true;
        }
    }
    for (Rigidbody* rb : bodies_) {
        if (rb->dirty_) RebuildBody(*rb);
    }
    for (Collider* c : colliders_) {
        if (c->bindingDirty_ && c->kind_ != Kind::BodyPart) BindStandalone(*c);
    }
    dirty_ = false;  // unbinding above may have flagged bodies that are now rebuilt
    RefilterPairs();
}

// A body is rebuilt whole: out of the world, its colliders gathered in creation order, one
// compound of their shapes, its settings, and back in at its object's pose.
// What of a body decides which pairs the broadphase keeps for it (ShouldPair).
struct PhysicsWorld::PairState {
    bool touches = false;
    bool kinematic = false;
    int group = 0;
    bool operator==(const PairState&) const = default;
};

PhysicsWorld::PairState PhysicsWorld::PairStateOf(const Rigidbody& rb) {
    return {!rb.parts_.empty(), rb.kinematic_, rb.group_};
}

// The state the body's kept pairs were made in: its parts, kinematic flag and group may have
// changed since (a part unbound, SetKinematic) before the rebuild that follows.
PhysicsWorld::PairState PhysicsWorld::PairStateMade(const Rigidbody& rb) {
    return {rb.pairTouches_, rb.pairKinematic_, rb.pairGroup_};
}

// A body rebuilt in the world that may now touch what it did not: the pairs with what its
// bounds overlap are offered again (the filter takes those it now allows). One that may no
// longer touch something has its pairs looked through once the rebuilds are done.
void PhysicsWorld::RefreshPairs(Rigidbody& rb, const PairState& before, bool newShape) {
    const PairState after = PairStateOf(rb);
    // Pairs made with another shape start again: how they collide was chosen for the kind of
    // shape they met, and their contacts were found on it.
    const bool remake = newShape && before.touches && after.touches;
    if (after == before && !remake) return;
    btBroadphaseProxy* proxy = rb.body_->getBroadphaseHandle();
    if (!proxy) return;
    if (remake)
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
    struct Offer : btBroadphaseAabbCallback {
        btBroadphaseProxy* self = nullptr;
        btOverlappingPairCache* cache = nullptr;
        bool process(const btBroadphaseProxy* other) override {
            if (other != self)
                cache->addOverlappingPair(self, const_cast<btBroadphaseProxy*>(other));
            return true;
        }
    } offer;
    offer.self = proxy;
    offer.cache = broadphase_->getOverlappingPairCache();
    if (after.touches) broadphase_->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, offer);
    if (before.touches) refilterPairs_ = true;
}

// Drops the kept pairs the filter no longer allows, once for all the bodies rebuilt.
void PhysicsWorld::RefilterPairs() {
    if (!refilterPairs_) return;
    refilterPairs_ = false;
    struct Refilter : btOverlapCallback {
        bool processOverlap(btBroadphasePair& pair) override {
            return !ShouldPair(
                static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject),
                static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
        }
    } refilter;
    broadphase_->getOverlappingPairCache()->processAllOverlappingPairs(&refilter,
                                                                       dispatcher_.get());
}

void PhysicsWorld::RebuildBody(Rigidbody& rb) {
    const bool inPlace = rb.inWorld_;
    const PairState before = PairStateMade(rb);

    // A body in the world is rebuilt where it is: taking it out and putting it back costs a
    // search of every moving body and every touching pair (a burst of thousands of pieces, each
    // set free at once, paid that thousands of times over).
    KeepVelocities(rb);
    GatherColliders(rb);
    BuildCompound(rb);
    ApplySettings(rb);
    PutIn(rb);
    if (inPlace) RefreshPairs(rb, before, rb.shapeRenewed_);
    const PairState made = PairStateOf(rb);
    rb.pairTouches_ = made.touches;
    rb.pairKinematic_ = made.kinematic;
    rb.pairGroup_ = made.group;
    for (Collider* c : rb.triggers_) {
        if (c->object_) LocalToBody(*c, rb.GetObject(), rb.com_, c->localPos_, c->localRot_);
    }
    PlaceBodyTriggers(rb);
}

// Leaves the world keeping the velocities, which the body has again when it comes back.
void PhysicsWorld::TakeOut(Rigidbody& rb) {
    if (!rb.inWorld_) return;
    KeepVelocities(rb);
    world_->removeRigidBody(rb.body_.get());
    rb.inWorld_ = false;
}

void PhysicsWorld::KeepVelocities(Rigidbody& rb) {
    if (!rb.inWorld_) return;
    rb.velocity_ = bt::FromBt(rb.body_->getLinearVelocity());
    rb.angularVelocity_ = bt::FromBt(rb.body_->getAngularVelocity());
}

// A collider's body, with the body's list of the colliders bound to it.
void PhysicsWorld::SetBody(Collider& c, Rigidbody* rb) {
    if (c.body_ == rb) return;
    if (c.body_) EraseFromBack(c.body_->bound_, &c);
    c.body_ = rb;
    if (rb) rb->bound_.push_back(&c);
}

void PhysicsWorld::GatherColliders(Rigidbody& rb) {
    rb.parts_.clear();
    rb.triggers_.clear();
    for (Collider* c : rb.bound_)
        (c->kind_ == Collider::Kind::BodyPart ? rb.parts_ : rb.triggers_).push_back(c);
    const auto byId = [](const Collider* x, const Collider* y) {
        return x->CreationId() < y->CreationId();
    };
    std::sort(rb.parts_.begin(), rb.parts_.end(), byId);
    std::sort(rb.triggers_.begin(), rb.triggers_.end(), byId);
}

// The parts' shapes (remade only at a new scale) in one compound round the centre of mass,
// which is the parts' centre weighted by volume unless it was set; the body's mass and inertia
// follow the compound. A body without parts holds a small placeholder that touches nothing.
void PhysicsWorld::BuildCompound(Rigidbody& rb) {
    // A body in the world keeps its compound, emptied (before any part's shape is made anew)
    // and filled again: the change of its revision tells the touching pairs to start again
    // with the new children.
    std::unique_ptr<btCompoundShape> compound;
    if (rb.inWorld_ && rb.compound_) {
        compound = std::move(rb.compound_);
        while (compound->getNumChildShapes() > 0)
            compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
    } else {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rb.parts_.size()));
    }
    Object& bo = rb.GetObject();
    Vec3 weighted(0);
    float total = 0;
    bool remade = false;  // a part's shape made anew
    for (Collider* c : rb.parts_) {
        const Vec3 scale = AbsScale(c->GetObject());
        if (!c->shape_.shape || c->builtScale_ != scale) {
            c->shape_ = c->MakeShape(scale, true);
            c->builtScale_ = scale;
            remade = true;
        }
        LocalToBody(*c, bo, Vec3(0), c->localPos_, c->localRot_);
        const float w = std::max(1e-6f, c->Volume() * scale.x * scale.y * scale.z);
        weighted += c->localPos_ * w;
        total += w;
    }
    if (!rb.comSet_) rb.com_ = total > 0 ? weighted / total : Vec3(0);

    for (Collider* c : rb.parts_) {
        c->localPos_ -= rb.com_;
        compound->addChildShape(bt::MakeTransform(c->localPos_, c->localRot_),
                                c->shape_.shape.get());
        c->bindingDirty_ = false;
    }
    if (rb.parts_.empty()) {
        if (!rb.placeholder_) rb.placeholder_ = std::make_unique<btSphereShape>(0.05f);
        compound->addChildShape(btTransform::getIdentity(), rb.placeholder_.get());
    }
    // A body of one part at its centre of mass collides as that part's own shape: a compound
    // round a single child only adds work to each of its contacts (a burst piece's plank).
    btCollisionShape* shape = compound.get();
    if (rb.parts_.size() == 1) {
        const Collider& only = *rb.parts_[0];
        if (glm::length(only.localPos_) < 1e-6f && std::abs(only.localRot_.w) > 1 - 1e-6f)
            shape = only.shape_.shape.get();
    }

    const float mass = rb.kinematic_ ? 0.0f : rb.mass_;
    btVector3 inertia(0, 0, 0);
    if (!rb.kinematic_) {
        if (rb.parts_.empty()) {
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        } else {
            compound->calculateLocalInertia(mass, inertia);
        }
    }
    // Pairs keep what they found with the shape they met (a compound's pairs start again by
    // themselves when its children change): a body's own new shape needs new ones.
    rb.shapeRenewed_ = shape != compound.get()
                           ? remade || !rb.body_ || rb.body_->getCollisionShape() != shape
                           : rb.body_ && rb.body_->getCollisionShape() != shape;
    if (!rb.body_) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        rb.body_ = std::make_unique<btRigidBody>(info);
    } else {
        if (rb.body_->getCollisionShape() != shape) rb.body_->setCollisionShape(shape);
        rb.body_->setMassProps(mass, inertia);
    }
    rb.compound_ = std::move(compound);
    rb.body_->updateInertiaTensor();
}

// Kinematic or dynamic, drag, frozen rotations, the first part's material and gravity.
void PhysicsWorld::ApplySettings(Rigidbody& rb) {
    btRigidBody* body = rb.body_.get();
    int flags = body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
    if (rb.kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rb.parts_.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setCollisionFlags(flags);
    // A kinematic body that touches nothing (a prop's piece while the prop stands) sleeps: the
    // world then leaves it out of its steps, and it is placed when its object moves.
    if (rb.kinematic_) {
        body->forceActivationState(rb.parts_.empty() ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    } else {
        body->forceActivationState(ACTIVE_TAG);
    }
    body->setDeactivationTime(0);
    body->setDamping(1 - std::exp(-rb.drag_), 1 - std::exp(-rb.angularDrag_));
    body->setAngularFactor(
        btVector3(rb.freeze_[0] ? 0 : 1, rb.freeze_[1] ? 0 : 1, rb.freeze_[2] ? 0 : 1));
    body->setSleepingThresholds(0.1f, 0.1f);
    if (!rb.parts_.empty()) {
        body->setFriction(rb.parts_[0]->material.friction);
        body->setRestitution(rb.parts_[0]->material.bounciness);
    }
    body->setUserIndex(kBodyTag);
    body->setUserPointer(&rb);
    const int bodyFlags = body->getFlags();
    body->setFlags(rb.useGravity_ ? bodyFlags & ~BT_DISABLE_WORLD_GRAVITY
                                  : bodyFlags | BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(rb.useGravity_ ? bt::ToBt(gravity_) : btVector3(0, 0, 0));
}

// Back into the world at its object's pose with the kept velocities (none when kinematic) and
// the forces added while it was out.
void PhysicsWorld::PutIn(Rigidbody& rb) {
    btRigidBody* body = rb.body_.get();
    Object& bo = rb.GetObject();
    const btTransform t = BodyTransform(bo, rb.com_);
    body->setWorldTransform(t);
    body->setInterpolationWorldTransform(t);
    const btVector3 v = rb.kinematic_ ? btVector3(0, 0, 0) : bt::ToBt(rb.velocity_);
    const btVector3 w = rb.kinematic_ ? btVector3(0, 0, 0) : bt::ToBt(rb.angularVelocity_);
    body->setLinearVelocity(v);
    body->setAngularVelocity(w);
    body->setInterpolationLinearVelocity(v);
    body->setInterpolationAngularVelocity(w);
    body->clearForces();
    if (rb.inWorld_) {
        world_->updateSingleAabb(body);
    } else {
        world_->addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
    if (!rb.kinematic_) {
        body->applyCentralForce(bt::ToBt(rb.pendingForce_));
        body->applyTorque(bt::ToBt(rb.pendingTorque_));
    }
    rb.pendingForce_ = rb.pendingTorque_ = Vec3(0);
    rb.inWorld_ = true;
    rb.dirty_ = false;
    rb.syncedVersion_ = ChainVersion(bo);
    rb.builtScale_ = AbsScale(bo);
}

void PhysicsWorld::BindStandalone(Collider& c) {
    using Kind = Collider::Kind;
    Object& co = c.GetObject();
    const bool onBody = c.kind_ == Kind::BodyTrigger;
    if (onBody && (!c.body_ || !c.body_->inWorld_)) return;
    const Vec3 scale = AbsScale(co);
    // The flag makes a non-convex mesh fall back to a convex shape when its trigger rides on a
    // body.
    c.shape_ = c.MakeShape(scale, onBody);
    c.builtScale_ = scale;
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(c.shape_.shape.get());
    // Tag, pointer and flags precede addCollisionObject for the same reason as in RebuildBody: the
    // pair filter may run during the call.
    obj->setUserIndex(kColliderTag);
    obj->setUserPointer(&c);
    obj->setFriction(c.material.friction);
    obj->setRestitution(c.material.bounciness);
    int flags =
        onBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    if (onBody) {
        LocalToBody(c, c.body_->GetObject(), c.body_->com_, c.localPos_, c.localRot_);
        // The body's transform is that of its centre of mass, which is why the local pose was
        // measured from com_.
        obj->setWorldTransform(c.body_->body_->getWorldTransform() *
                               bt::MakeTransform(c.localPos_, c.localRot_));
        // Bullet skips pairs in which both sides are inactive, so a moving trigger stays active to
        // notice resting or static neighbours.
        obj->forceActivationState(DISABLE_DEACTIVATION);
        if (std::find(c.body_->triggers_.begin(), c.body_->triggers_.end(), &c) ==
            c.body_->triggers_.end()) {
            c.body_->triggers_.push_back(&c);
        }
    } else {
        obj->setWorldTransform(bt::MakeTransform(co.TransformPoint(c.Centre()), co.Rotation()));
        // Inactive objects are left out of Bullet's update of bounds in each step; SyncMoved
        // updates them by hand.
        obj->forceActivationState(ISLAND_SLEEPING);
    }
    c.object_ = std::move(obj);
    world_->addCollisionObject(c.object_.get(), btBroadphaseProxy::DefaultFilter,
                               btBroadphaseProxy::AllFilter);
    c.syncedVersion_ = ChainVersion(co);
    c.bindingDirty_ = false;
}

void PhysicsWorld::PlaceBodyTriggers(Rigidbody& rb) {
    if (rb.triggers_.empty()) return;
    const btTransform& t = rb.body_->getWorldTransform();
    for (Collider* c : rb.triggers_) {
        if (c->object_) {
            c->object_->setWorldTransform(t * bt::MakeTransform(c->localPos_, c->localRot_));
        }
    }
}

// ---- stepping -------------------------------------------------------------------------------

void PhysicsWorld::SyncMoved() {
    using Kind = Collider::Kind;
    if (!syncAgain_ && Object::TransformChanges() == syncedChanges_) {
        RefilterPairs();
        return;
    }
    bool again = false;
    for (Rigidbody* rb : bodies_) {
        if (!rb->inWorld_) continue;
        Object& o = rb->GetObject();
        const std::uint64_t v = ChainVersion(o);
        btRigidBody* body = rb->body_.get();
        if (v != rb->syncedVersion_ && AbsScale(o) != rb->builtScale_) {
            if (!rb->parts_.empty() || !rb->triggers_.empty()) {
                RebuildBody(*rb);  // new sizes; also places the body at its object
                continue;
            }
            rb->builtScale_ = AbsScale(o);  // nothing of it has a size (a piece shrinking away)
        }
        const bool pending = rb->pendingPosition_ || rb->pendingRotation_;
        if (!pending && v == rb->syncedVersion_) continue;
        Vec3 pos = o.Position();
        Quat rot = glm::normalize(o.Rotation());
        if (pending) {
            pos = rb->pendingPosition_.value_or(pos);
            rot = glm::normalize(rb->pendingRotation_.value_or(rot));
            rb->pendingPosition_.reset();
            rb->pendingRotation_.reset();
            rb->kinematicMoved_ = rb->kinematic_;
        }
        const btTransform t = bt::MakeTransform(pos + rot * rb->com_, rot);
        body->setWorldTransform(t);
        if (!rb->kinematic_) {
            // A teleport: no sweep from the old place, velocity kept.
            body->setInterpolationWorldTransform(t);
            body->activate(true);
            if (pending) rb->syncedVersion_ = 0;  // write the new pose back after the step
            again = again || pending;
        }
        world_->updateSingleAabb(body);
        if (!pending) rb->syncedVersion_ = v;
        PlaceBodyTriggers(*rb);
    }
    for (Collider* c : colliders_) {
        if (!c || !c->object_ || (c->kind_ != Kind::Static && c->kind_ != Kind::StaticTrigger))
            continue;
        Object& o = c->GetObject();
        const std::uint64_t v = ChainVersion(o);
        if (v == c->syncedVersion_) continue;
        if (AbsScale(o) != c->builtScale_) {
            Unbind(*c);
            c->kind_ = c->isTrigger ? Kind::StaticTrigger : Kind::Static;
            BindStandalone(*c);
            continue;
        }
        c->object_->setWorldTransform(
            bt::MakeTransform(o.TransformPoint(c->Centre()), o.Rotation()));
        world_->updateSingleAabb(c->object_.get());
        c->syncedVersion_ = v;
    }
    syncedChanges_ = Object::TransformChanges();
    syncAgain_ = again;
    RefilterPairs();
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* rb : bodies_) {
        if (!rb->inWorld_) continue;
        btRigidBody* body = rb->body_.get();
        if (rb->kinematic_) {
            if (!rb->kinematicMoved_) continue;
            rb->kinematicMoved_ = false;
        } else if (!body->isActive() && rb->syncedVersion_ != 0) {
            continue;  // asleep: nothing moved
        }
        const btTransform& t = body->getWorldTransform();
        const Quat rot = glm::normalize(bt::FromBt(t.getRotation()));
        Object& o = rb->GetObject();
        // Turns the centre of mass back into the object's origin: an unrotated body at (5, 3, 0)
        // with com (0, 1, 0) puts the object at (5, 2, 0).
        o.SetPosition(bt::FromBt(t.getOrigin()) - rot * rb->com_);
        o.SetRotation(rot);
        // Taken after both setters, so that the next SyncMoved does not read this write as a move
        // by the game.
        rb->syncedVersion_ = ChainVersion(o);
        PlaceBodyTriggers(*rb);
    }
}

void PhysicsWorld::SyncTransforms() {
    // Changes are applied first, because SyncMoved passes over bodies and colliders that are not
    // yet in the world.
    ApplyChanges();
    SyncMoved();
}

void PhysicsWorld::Step(float dt) {
    if (dt <= 0) return;
    SyncTransforms();
    beforeStep.Emit(dt);
    ApplyChanges();  // a slot may have added parts
    for (Rigidbody* rb : bodies_) {
        if (!rb->inWorld_) continue;
        btRigidBody* body = rb->body_.get();
        rb->stepVelocity_ = bt::FromBt(body->getLinearVelocity());
        rb->stepAngularVelocity_ = bt::FromBt(body->getAngularVelocity());
        // A body that sleeps sooner than the world's bodies: once it has lain still that long,
        // its time at rest is put forward to the world's, so that this step puts it to sleep
        // if it still lies still (the world's own rule then decides, island by island).
        if (rb->sleepAfter_ < Rigidbody::kWorldSleepAfter &&
            body->getActivationState() == ACTIVE_TAG &&
            body->getDeactivationTime() >= rb->sleepAfter_ &&
            body->getDeactivationTime() < gDeactivationTime)
            body->setDeactivationTime(gDeactivationTime);
    }
    world_->stepSimulation(dt, 0);
    ++steps_;
    WriteBack();
    afterStep.Emit(dt);
    GatherPairs(scratch_);
    Dispatch(scratch_);
}

}  // namespace engine
