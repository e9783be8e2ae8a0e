#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

class Collider;
class Rigidbody;
class Object;

struct ContactPoint {
    Vec3 point;        // world position, on the receiver's surface
    Vec3 normal;       // world normal, pointing from the other collider towards the receiver
    float separation;  // negative while penetrating
};

// What OnCollisionEnter hands a receiver: the other collider and how the two met.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, or null for static geometry
    // Velocity of the receiver's side minus the other side's, at the first contact point.
    Vec3 relativeVelocity{0};
    std::vector<ContactPoint> contacts;

    Object& GetObject() const;  // the other collider's object
};

}  // namespace engine
