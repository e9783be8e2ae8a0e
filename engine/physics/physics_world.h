#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/signal.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
struct btOverlapFilterCallback;

namespace engine {

class BoxOnGroundContacts;
class Object;
class Collider;
class Rigidbody;

// Creation order shared by colliders and bodies.
std::uint64_t NextPhysicsCreationId();

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the hit collider's body, or null for static geometry
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

// The physics of one engine, on Bullet: a service created on first use that steps once per fixed
// step (frame step 2), so it holds while the time scale is 0.
//
// After each step, in this order, each group sorted by the creation ids of the two colliders:
// trigger enter, trigger stay (every step, once per pair inside, including the step of the
// enter), trigger exit, contact begin. Each callback goes to every component of both objects
// (and of their bodies' objects), disabled components included. Trigger events need at least one
// of the two colliders on a body; contacts need at least one dynamic body.
//
// A collider or body that is disabled, deactivated or destroyed leaves the world at once and
// silently: no exit callback fires for the pairs it was in.
class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current engine's world, created on first use.
    static PhysicsWorld& Get();
    // The current engine's world if it has one.
    static PhysicsWorld* Find();

    Vec3 Gravity() const { return gravity_; }
    void SetGravity(const Vec3& g);

    // One physics step of dt seconds; the frame hook calls it with the fixed step.
    void Step(float dt);
    // Applies pending changes (new colliders, game-code moves) without stepping; queries do this
    // themselves.
    void SyncTransforms();

    // The nearest collider along the ray within maxDistance; triggers are skipped unless asked.
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      bool hitTriggers = false);
    // The same with the triggers that `acceptTrigger` takes: the ray passes through the others
    // (solid colliders always stop it).
    std::optional<RaycastHit> RaycastFiltered(
        const Vec3& origin, const Vec3& direction, float maxDistance,
        const std::function<bool(const Collider&)>& acceptTrigger);

    // For code that acts inside the physics step (the vehicle controller, the drawing's
    // interpolation), raised once a step with its length: before the simulation (after game-code
    // moves have been applied) and after it (after bodies have written back their poses, before
    // the trigger and contact callbacks).
    Signal<float> beforeStep;
    Signal<float> afterStep;

    std::int64_t StepCount() const { return steps_; }
    std::size_t BodyCount() const { return bodies_.size(); }
    std::size_t ColliderCount() const { return colliders_.size() - colliderHoles_; }
    btDiscreteDynamicsWorld& BulletWorld() { return *world_; }

    // For the components.
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    void MarkDirty() { dirty_ = true; }
    // The bodies in the world (enabled, on active objects), in the order they joined.
    const std::vector<Rigidbody*>& Bodies() const { return bodies_; }
    // The collider behind a Bullet object and the child index reported by Bullet, or null.
    static Collider* ColliderOf(const btCollisionObject* obj, int childIndex);

    // Sum of the transform versions of an object and its ancestors: changes whenever the
    // object's world pose may have changed.
    static std::uint64_t ChainVersion(const Object& o);
    // The broadphase filter: which two Bullet objects may touch at all.
    static bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b);

  private:
    friend class Rigidbody;  // a move asks for the next sync
    struct Pair {
        std::uint64_t idA, idB;  // idA < idB
        Collider* a;
        Collider* b;
        bool trigger;
        Vec3 normalOnB;  // first contact, pointing from b towards a
        Vec3 pointOnA, pointOnB;
        float separation;
    };

    std::optional<RaycastHit> Cast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                   bool hitTriggers,
                                   const std::function<bool(const Collider&)>* acceptTrigger);
    void ApplyChanges();
    void SyncMoved();
    void WriteBack();
    void Unbind(Collider& c);
    void BindStandalone(Collider& c);
    void RebuildBody(Rigidbody& rb);
    void TakeOut(Rigidbody& rb);
    void KeepVelocities(Rigidbody& rb);
    static void SetBody(Collider& c, Rigidbody* rb);
    void GatherColliders(Rigidbody& rb);
    void BuildCompound(Rigidbody& rb);
    void ApplySettings(Rigidbody& rb);
    void PutIn(Rigidbody& rb);
    struct PairState;
    static PairState PairStateOf(const Rigidbody& rb);
    static PairState PairStateMade(const Rigidbody& rb);
    void RefreshPairs(Rigidbody& rb, const PairState& before, bool newShape);
    void RefilterPairs();
    void PlaceBodyTriggers(Rigidbody& rb);
    void DropPairs(const Collider& c);
    void GatherPairs(std::vector<Pair>& out) const;
    void Dispatch(std::vector<Pair>& now);
    void Deliver(int type, const Pair& p);
    Rigidbody* FindBody(const Collider& c) const;

    Connection hook_;
    Vec3 gravity_{0, -9.81f, 0};
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<BoxOnGroundContacts> boxOnGround_;  // the dispatcher's, outlives the world
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    // In registration order; a collider that leaves leaves a hole (null), closed up at the next
    // change applied: thousands of burst pieces leave in one frame, each search and erase in
    // the list cost them all the others.
    std::vector<Collider*> colliders_;
    std::size_t colliderHoles_ = 0;
    void CloseColliderHoles();
    std::vector<Rigidbody*> bodies_;
    std::vector<Pair> pairs_;  // touching after the last step, sorted by ids
    // The colliders whose pairs are dropped from pairs_ before it is next looked at (by id: the
    // colliders may be gone by then), in one pass for all that left since.
    std::vector<std::uint64_t> droppedPairs_;
    std::vector<Pair> scratch_;
    bool dirty_ = false;
    // What SyncMoved last found: the objects' changes then, and whether it must look again
    // (a body teleported and not yet stepped, a body moved or rebuilt since). A query right
    // after another, with nothing moved between, walks no body.
    std::uint64_t syncedChanges_ = 0;
    bool syncAgain_ = true;
    bool refilterPairs_ = false;  // a body rebuilt in place may no longer touch something
    std::int64_t steps_ = 0;
};

}  // namespace engine
