/*
 * Contacts queue loose debris with the time of first touch, and each update moves pieces whose
 * time is up into the vehicle's own collision group.
 */
#include "game/level/shed_debris.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/level/exploder.h"

namespace game {

void ShedDebris::Start() {
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetCollisionGroup(kShedGroup);
}

void ShedDebris::OnCollisionEnter(engine::Collision& collision) {
    engine::Rigidbody* rb = collision.rigidbody;
    // A shed piece has left kDebrisGroup, so it can't be queued again.
    if (!rb || rb->IsKinematic() || rb->CollisionGroup() != exploder::kDebrisGroup) return;
    // Repeated contacts keep the first time; otherwise a bouncing piece would keep restarting its
    // wait.
    const bool known = std::any_of(touching_.begin(), touching_.end(),
                                   [&](const Touch& t) { return t.piece.Get() == rb; });
    if (!known) touching_.push_back({rb, engine::Time::GameTime()});
}

void ShedDebris::Update() {
    const double now = engine::Time::GameTime();
    std::erase_if(touching_, [&](const Touch& t) {
        engine::Rigidbody* rb = t.piece.Get();
        // The piece may be destroyed while it waits.
        if (!rb) return true;
        if (now - t.since < kPushSeconds) return false;
        rb->SetCollisionGroup(kShedGroup);
        return true;
    });
}

}  // namespace game
