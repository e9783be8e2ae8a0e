// Trigger and contact callbacks: which collider pairs touch after a step, compared with the
// step before, delivered in a stable order.

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// Contact points are kept by Bullet a little beyond touching; these are the distances that
// count as touching for solid pairs and as inside for triggers.
constexpr float kTouching = 0.01f;
constexpr float kInside = 0.001f;

enum EventType { kEnter, kStay, kExit, kBegin };

bool Less(std::uint64_t a0, std::uint64_t b0, std::uint64_t a1, std::uint64_t b1) {
    return a0 != a1 ? a0 < a1 : b0 < b1;
}

}  // namespace

void PhysicsWorld::DropPairs(const Collider& c) {
    if (!pairs_.empty()) droppedPairs_.push_back(c.CreationId());
}

void PhysicsWorld::GatherPairs(std::vector<Pair>& out) const {
    out.clear();
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // The pair of the point taken last from this manifold: its later points (a box on the
        // ground has four) would only be dropped after the sort.
        const Collider* taken0 = nullptr;
        const Collider* taken1 = nullptr;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            Collider* c0 = ColliderOf(o0, pt.m_index0);
            Collider* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || (c0 == taken0 && c1 == taken1)) continue;
            const bool trigger = c0->isTrigger || c1->isTrigger;
            if (pt.getDistance() > (trigger ? kInside : kTouching)) continue;
            taken0 = c0;
            taken1 = c1;
            // Bullet's normal points from object 1 towards object 0.
            Pair p;
            const bool swap = c0->CreationId() > c1->CreationId();
            p.a = swap ? c1 : c0;
            p.b = swap ? c0 : c1;
            p.idA = p.a->CreationId();
            p.idB = p.b->CreationId();
            p.trigger = trigger;
            const Vec3 normal = bt::FromBt(pt.m_normalWorldOnB);
            p.normalOnB = swap ? -normal : normal;
            p.pointOnA = bt::FromBt(swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
            p.pointOnB = bt::FromBt(swap ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
            p.separation = static_cast<float>(pt.getDistance());
            out.push_back(p);
        }
    }
    // One entry per pair, keeping the first contact found for it.
    std::stable_sort(out.begin(), out.end(),
                     [](const Pair& x, const Pair& y) { return Less(x.idA, x.idB, y.idA, y.idB); });
    out.erase(
        std::unique(out.begin(), out.end(),
                    [](const Pair& x, const Pair& y) { return x.idA == y.idA && x.idB == y.idB; }),
        out.end());
}

void PhysicsWorld::Dispatch(std::vector<Pair>& now) {
    struct Event {
        int type;
        Pair pair;
    };
    if (!droppedPairs_.empty()) {
        std::sort(droppedPairs_.begin(), droppedPairs_.end());
        const auto dropped = [&](std::uint64_t id) {
            return std::binary_search(droppedPairs_.begin(), droppedPairs_.end(), id);
        };
        std::erase_if(pairs_, [&](const Pair& p) { return dropped(p.idA) || dropped(p.idB); });
        droppedPairs_.clear();
    }
    // Both lists are sorted; walk them together.
    std::vector<Event> enters, stays, exits, begins;
    std::size_t i = 0, j = 0;
    while (i < pairs_.size() || j < now.size()) {
        const bool takeOld =
            j == now.size() ||
            (i < pairs_.size() && Less(pairs_[i].idA, pairs_[i].idB, now[j].idA, now[j].idB));
        const bool takeNew =
            i == pairs_.size() ||
            (j < now.size() && Less(now[j].idA, now[j].idB, pairs_[i].idA, pairs_[i].idB));
        if (takeOld) {
            if (pairs_[i].trigger) exits.push_back({kExit, pairs_[i]});
            ++i;
        } else if (takeNew) {
            if (now[j].trigger) {
                enters.push_back({kEnter, now[j]});
                stays.push_back({kStay, now[j]});
            } else {
                begins.push_back({kBegin, now[j]});
            }
            ++j;
        } else {
            if (now[j].trigger) stays.push_back({kStay, now[j]});
            ++i;
            ++j;
        }
    }
    // The new set is the reference from now on, so that colliders leaving during the callbacks
    // drop out of it.
    pairs_.swap(now);
    for (auto* list : {&enters, &stays, &exits, &begins}) {
        for (const Event& e : *list)
            Deliver(e.type, e.pair);
    }
}

namespace {

void Send(Object* obj, int type, Collider& other, Collision* collision) {
    if (!obj || obj->IsDestroyed() || !obj->ActiveInHierarchy()) return;
    for (std::size_t k = 0; k < obj->Components().size(); ++k) {
        const std::shared_ptr<Component> comp = obj->Components()[k];
        if (comp->IsDestroyed()) continue;
        switch (type) {
            case kEnter:
                comp->OnTriggerEnter(other);
                break;
            case kStay:
                comp->OnTriggerStay(other);
                break;
            case kExit:
                comp->OnTriggerExit(other);
                break;
            default:
                comp->OnCollisionEnter(*collision);
                break;
        }
    }
}

}  // namespace

void PhysicsWorld::Deliver(int type, const Pair& p) {
    // Callbacks may deactivate or destroy either side; keep both alive for the call and skip
    // what has left the world.
    const std::shared_ptr<Component> keepA = p.a->SharedBase();
    const std::shared_ptr<Component> keepB = p.b->SharedBase();
    // Velocities from the start of the step: after it the solver has already stopped the impact.
    const auto stepVelocity = [](const Rigidbody* rb, const Vec3& point) {
        if (!rb) return Vec3(0);
        return rb->stepVelocity_ +
               glm::cross(rb->stepAngularVelocity_, point - rb->WorldCenterOfMass());
    };
    for (int side = 0; side < 2; ++side) {
        if (!p.a->Registered() || !p.b->Registered()) return;
        Collider& self = side == 0 ? *p.a : *p.b;
        Collider& other = side == 0 ? *p.b : *p.a;
        Object* own = &self.GetObject();
        Object* bodyObj =
            self.attachedRigidbody() ? &self.attachedRigidbody()->GetObject() : nullptr;
        if (bodyObj == own) bodyObj = nullptr;
        Collision collision;
        if (type == kBegin) {
            const Vec3 point = side == 0 ? p.pointOnA : p.pointOnB;
            const Vec3 normal = side == 0 ? p.normalOnB : -p.normalOnB;
            collision.collider = &other;
            collision.rigidbody = other.attachedRigidbody();
            collision.relativeVelocity = stepVelocity(self.attachedRigidbody(), point) -
                                         stepVelocity(other.attachedRigidbody(), point);
            collision.contacts.push_back({point, normal, p.separation});
        }
        Send(own, type, other, &collision);
        if (!p.a->Registered() || !p.b->Registered()) return;
        Send(bodyObj, type, other, &collision);
    }
}

}  // namespace engine
