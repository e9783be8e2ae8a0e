#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class Rigidbody;
class PhysicsWorld;

// Surface response of a collider. A body made of several colliders uses the material of its
// first collider (Bullet keeps friction per body).
struct PhysicsMaterial {
    float friction = 0.6f;
    float bounciness = 0.0f;
};

// A shape built for the physics world; `keep` holds data the shape points into (mesh arrays).
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<void> keep;
};

// Base of the colliders. A collider under an object with a Rigidbody (on the same object or an
// ancestor) is part of that body; a collider without one is static level geometry. A trigger
// reports overlaps (OnTriggerEnter / Stay / Exit) instead of colliding.
//
// The shape fields (isTrigger, material, the sizes of the subclasses) are read when the collider
// joins the world, at the next physics step or query after it is enabled. After changing them on
// a live collider, call Refresh(). A collider's place relative to its body is also taken then:
// moving a child collider object inside its body needs a Refresh() too.
class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    PhysicsMaterial material;

    // The body this collider belongs to, or null for static geometry (and before it has joined
    // the world).
    Rigidbody* attachedRigidbody() const { return body_; }
    // Creation order; callbacks within a physics step are delivered in this order.
    std::uint64_t CreationId() const { return creationId_; }
    // True while the collider takes part in the world (enabled on an active object).
    bool Registered() const { return registered_; }
    // World-space bounds as the physics world last saw them; zero before the first step.
    void GetBounds(Vec3& min, Vec3& max) const;

    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

    // The shape at the given world scale, centred on the shape's own origin (the world applies
    // Centre()). forBody: the shape will be part of a moving body (no triangle meshes).
    virtual BuiltShape MakeShape(const Vec3& scale, bool forBody) const = 0;
    // Local offset of the shape from the object's origin (before scale).
    virtual Vec3 Centre() const { return Vec3(0); }
    // Approximate volume at unit scale, to weight the centre of mass of a body.
    virtual float Volume() const = 0;

  private:
    friend class PhysicsWorld;
    enum class Kind { None, BodyPart, BodyTrigger, Static, StaticTrigger };

    std::uint64_t creationId_;
    std::size_t slot_ = 0;  // in the world's list of colliders, while registered
    bool registered_ = false;
    bool bindingDirty_ = true;
    Kind kind_ = Kind::None;
    Rigidbody* body_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    BuiltShape shape_;
    Vec3 builtScale_{1};
    std::unique_ptr<btCollisionObject> object_;  // own object: static colliders and triggers
    // Static and trigger colliders: the object's transform as last synced, by version.
    std::uint64_t syncedVersion_ = 0;
    // Shape transform relative to the body's centre of mass (body parts and body triggers).
    Vec3 localPos_{0};
    Quat localRot_{1, 0, 0, 0};
};

}  // namespace engine
