#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace engine {

class Collider;
class PhysicsWorld;

// How AddForce and friends act: Force and Acceleration over the next physics step (Acceleration
// ignores the mass), Impulse and VelocityChange at once (VelocityChange ignores the mass).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A moving body. Its shape is made of the solid colliders on its object and its descendants
// (down to the next Rigidbody). After every physics step the body writes its pose back to its
// object; an object moved by game code between steps teleports its body. A kinematic body is not
// moved by physics: it follows its object (or MovePosition / MoveRotation) and pushes dynamic
// bodies out of its way.
class Rigidbody : public Component {
  public:
    static constexpr float kWorldSleepAfter = 2;  // the physics engine's own rest time

    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    void SetMass(float mass);
    bool IsKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // Linear and angular drag, per second (a body with drag 1 loses about 63 % of its speed per
    // second when nothing else acts on it).
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    // Bodies that share a group other than 0 pass through each other (the loose pieces of a
    // burst prop); they still meet everything else.
    int CollisionGroup() const { return group_; }
    void SetCollisionGroup(int group);
    // How long the body must lie still (under 0.1 m/s and 0.1 rad/s) before it sleeps, in
    // seconds; at most the world's own time (2 s), which holds until it is set.
    float SleepAfter() const { return sleepAfter_; }
    void SetSleepAfter(float seconds);
    // Rotation about the frozen world axes is locked.
    void SetFreezeRotation(bool x, bool y, bool z);
    void SetFreezeRotation(bool all) { SetFreezeRotation(all, all, all); }

    // Local centre of mass (object space, unscaled). By default it is the volume-weighted centre
    // of the body's colliders.
    void SetCenterOfMass(const Vec3& local);
    void ResetCenterOfMass();
    Vec3 CenterOfMass() const { return com_; }
    Vec3 WorldCenterOfMass() const;

    Vec3 Velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 AngularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const Vec3& w);
    // Velocity of the body at a world point (linear plus angular part).
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // An explosion at `centre`: the force falls off linearly from full strength at the centre to
    // zero at `radius` (radius 0: full strength at any distance), measured to the nearest point
    // of the body's bounds; nothing happens beyond the radius. The push points away from the
    // centre moved down by `upwardsModifier`, so a positive modifier lifts bodies. It acts at the
    // nearest point, so off-centre bodies also spin.
    void AddExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Kinematic bodies move there during the next physics step (dynamic bodies in their way are
    // pushed); a dynamic body is teleported there at the next step, keeping its velocity.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    std::uint64_t CreationId() const { return creationId_; }
    bool Registered() const { return registered_; }
    // The Bullet body, once it has joined the world (for packages built on Bullet, such as the
    // vehicle controller); it lives as long as this component.
    btRigidBody* BulletBody() const { return body_.get(); }
    bool InWorld() const { return inWorld_; }
    // The solid colliders that make up the body, as of the last physics step.
    const std::vector<Collider*>& Parts() const { return parts_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    void Changed();  // a property that needs the body rebuilt

    std::uint64_t creationId_;
    float mass_ = 1;
    bool kinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool freeze_[3] = {false, false, false};
    int group_ = 0;
    float sleepAfter_ = kWorldSleepAfter;
    bool comSet_ = false;
    Vec3 com_{0};

    // State kept while the body is not in the world.
    Vec3 velocity_{0};
    Vec3 angularVelocity_{0};
    Vec3 pendingForce_{0};
    Vec3 pendingTorque_{0};
    std::optional<Vec3> pendingPosition_;
    std::optional<Quat> pendingRotation_;

    bool registered_ = false;
    bool dirty_ = true;
    bool inWorld_ = false;
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionShape> placeholder_;
    std::vector<Collider*> parts_;     // compound children, by child index
    std::vector<Collider*> triggers_;  // trigger colliders that ride along
    std::vector<Collider*> bound_;     // every collider bound to the body, parts or triggers
    // What its pairs in the world were made for: whether it had parts, was kinematic, and its
    // group; and whether its last rebuild gave it a shape of its own anew.
    bool shapeRenewed_ = false;
    bool pairTouches_ = false;
    bool pairKinematic_ = false;
    int pairGroup_ = 0;
    bool kinematicMoved_ = false;  // MovePosition / MoveRotation applied this step
    std::uint64_t syncedVersion_ = 0;
    Vec3 builtScale_{1};
    // Velocities at the start of the last step, for the relative velocity of new contacts.
    Vec3 stepVelocity_{0};
    Vec3 stepAngularVelocity_{0};
};

}  // namespace engine
