#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/object_tap.h"

namespace engine {
class InstancedMeshes;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace game {

// A prop that bursts into debris. Its direct children are its pieces: while it is intact they
// sit still inside it (kinematic bodies whose added colliders are off, so an intact prop costs
// the physics nothing); when it is hit, entered, tapped or told to burst, the pieces become free
// bodies thrown outwards by an explosion force, a particle effect may be spawned, and
// `waitBeforeCleanup` seconds later the pieces that have come to rest shrink away and those no
// camera sees vanish. Once no piece is left the prop removes itself.
//
// A prop may draw itself while intact with an InstancedMeshes on its own object (a stack of
// crates as one box a crate, not six planks): its pieces are then drawn only from the burst on.
//
// A tapped prop reports its `rewardNo` to the live level controller (the lucky boxes after a
// level); "ExplodeNow" bursts it without a report.
class exploder : public engine::Component, public engine::ITapHandler {
  public:
    // ---- set where the prop is laid out ----------------------------------------------------
    std::string Note =
        "Put this component on an object with a trigger collider and place the meshes that are "
        "to become debris inside it as children.";
    std::optional<engine::PhysicsMaterial> physicsMat;  // for the colliders added to pieces
    float debrisForce = 1;                        // explosion strength, divided by 50 when applied
    float debrisForceRadius = 3;                  // metres
    engine::Template particlesEmitter;            // the effect spawned on bursting, if any
    engine::Vec3 particleEmitterOffset{0, 1, 0};  // from the prop's position, world axes
    float waitBeforeCleanup = 5;                  // seconds from the burst to the clean-up
    bool deleteOutOfViewDebris = true;            // clean-up removes pieces no camera sees
    bool shrinkDebris = true;                     // clean-up shrinks pieces at rest
    bool shrinkWhileMoving = false;               // ... and moving ones too
    int rewardNo = 0;                             // reported when the prop is tapped

    // ---- state ----------------------------------------------------------------------------
    std::vector<engine::Ref<engine::Object>> debrisList;  // live pieces, in child order
    bool hit = false;                                     // the burst has happened
    bool cleanup = false;                                 // the clean-up has begun
    engine::Ref<engine::Object> particlesEmitterObj;
    engine::Ref<engine::ParticleSystem> particles;
    bool isExplode = false;  // a tap or ExplodeNow has been handled

    // Bursts at the prop's own position, with sound, without a reward report.
    void ExplodeNow();
    // The burst itself, at most once.
    void explode(const engine::Vec3& position);
    void startCleanup();

    void Awake() override;  // the preparation
    void Update() override;
    void OnCollisionEnter(engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTap(const engine::TapEvent& event) override;

    ENGINE_CALLABLE(exploder, ExplodeNow, startCleanup)

    // The collision group of every piece: loose pieces pass through one another (they meet the
    // ground, other props and the vehicle), so a burst of dozens costs the physics little. A prop
    // that flying pieces must not set off puts its trigger on a kinematic body of this group.
    static constexpr int kDebrisGroup = 0x64656272;

  private:
    void PlaySound();
    // Sets free the pieces not yet free, as many as this frame allows.
    void Release();
    void CleanUp();
    // The intact look and the pieces' renderers it stands in for, shown at the burst.
    engine::Ref<engine::InstancedMeshes> intactLook_;
    std::vector<engine::Ref<engine::MeshRenderer>> hiddenPieces_;
    // The burst's centre, and the pieces at the front of debrisList not yet set free.
    engine::Vec3 burstAt_{0};
    std::size_t unreleased_ = 0;
};

// The one-shot sound resource "ExplodeSound" (a short crash of noise); registering again does
// nothing.
void RegisterExplodeSound();

}  // namespace game
