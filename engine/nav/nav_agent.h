#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// A navigation agent: given a destination it drives its object there by itself, on the ground
// plane (its height is kept), speeding up and braking with `acceleration`, turning towards its
// heading at `angularSpeed`, and stopping `stoppingDistance` short of the goal. Levels are open
// ground, so the path is the straight line. Motion runs on game time (it holds while paused).
class NavMeshAgent : public Component {
  public:
    float speed = 3.5f;          // units per second
    float angularSpeed = 120;    // degrees per second
    float acceleration = 8;      // units per second squared
    float stoppingDistance = 0;  // units
    bool updateRotation = true;
    bool isStopped = false;

    // Sets the goal; returns false (and keeps the old goal) for a non-finite point.
    bool SetDestination(const Vec3& destination);
    void ResetPath();

    bool HasPath() const { return hasPath_; }
    Vec3 Destination() const { return destination_; }
    float RemainingDistance() const;
    Vec3 Velocity() const { return velocity_; }

    void Update() override;
    // Moves by dt seconds at once (Update does this with the frame time).
    void Advance(float dt);

  private:
    bool hasPath_ = false;
    Vec3 destination_{0};
    Vec3 velocity_{0};
};

}  // namespace engine
