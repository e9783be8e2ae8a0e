/*
 * Drives an object straight to its goal over the xz plane. SetDestination only stores the goal;
 * each Update hands the frame time to Advance, which picks a speed from the distance left, moves
 * and then turns. Arriving clears hasPath_, and Advance then does nothing until a new goal is set.
 */
#include "engine/nav/nav_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine {
namespace {

Vec3 Flat(const Vec3& v) {
    return {v.x, 0, v.z};
}

}  // namespace

bool NavMeshAgent::SetDestination(const Vec3& destination) {
    if (!std::isfinite(destination.x) || !std::isfinite(destination.y) ||
        !std::isfinite(destination.z)) {
        return false;
    }
    destination_ = destination;
    hasPath_ = true;
    return true;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    // The next goal starts from rest, whereas SetDestination alone keeps the current speed.
    velocity_ = Vec3(0);
}

float NavMeshAgent::RemainingDistance() const {
    if (!hasPath_) return 0;
    return glm::length(Flat(destination_ - GetObject().Position()));
}

void NavMeshAgent::Update() {
    Advance(Time::DeltaTime());
}

void NavMeshAgent::Advance(float dt) {
    if (!hasPath_ || isStopped || dt <= 0) return;
    Object& o = GetObject();
    const Vec3 pos = o.Position();
    const Vec3 to = Flat(destination_ - pos);
    const float dist = glm::length(to) - stoppingDistance;
    if (dist <= 1e-3f) {
        velocity_ = Vec3(0);
        hasPath_ = false;
        return;
    }
    const Vec3 dir = to / glm::length(to);
    // Speed up towards `speed`, but never faster than lets the agent brake in time.
    float v = glm::length(velocity_);
    // From v² = 2ad: with acceleration 8 and 1 unit left the limit is 4, so at speed 3.5 braking
    // starts about 0.77 units out.
    const float brakeLimit = std::sqrt(2 * acceleration * dist);
    const float wanted = std::min(speed, brakeLimit);
    v = v < wanted ? std::min(wanted, v + acceleration * dt)
                   : std::max(wanted, v - acceleration * dt);
    float step = v * dt;
    if (step >= dist) {
        step = dist;
        v = 0;
        hasPath_ = false;
    }
    velocity_ = dir * v;
    o.SetPosition(pos + dir * step);
    if (updateRotation) {
        const float wantYaw = glm::degrees(std::atan2(dir.x, dir.z));
        const float yaw = o.EulerAngles().y;
        // Takes the shorter way round: from 170 to -170 degrees the difference is 20, not -340.
        float diff = std::remainder(wantYaw - yaw, 360.0f);
        const float maxTurn = angularSpeed * dt;
        diff = std::clamp(diff, -maxTurn, maxTurn);
        if (diff != 0) o.SetEulerAngles({0, yaw + diff, 0});
    }
}

}  // namespace engine
