#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "content/ground_material.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/vehicle/tyre_marks.h"

namespace engine {
class Object;
class InstancedMeshes;
class ParticleSystem;
}  // namespace engine

namespace sdk::drive {
class VehicleController;
}

namespace game {

struct LevelData;

// What the vehicles' wheels leave on a level's ground: tyre marks on the ground that keeps them
// and dust (snow spray on snow) where it is dry. Only looks: it reads the wheels after each
// physics step and touches nothing that drives. All marks are one set of flat copies, drawn in
// one go, at most kMarks of them; the dust is one particle system of kDustPuffs puffs at most.
// Both start empty whenever the level starts (a restart loads the scene again).
class GroundTraces : public engine::Component {
  public:
    static constexpr std::size_t kMarks = 1024;

    const LevelData* level = nullptr;
    // Dust is thrown (the lightest graphics setting leaves it out); read when the level starts.
    bool dust = true;

    const TyreMarkRing& Marks() const { return marks_; }
    engine::ParticleSystem* Dust() const;
    void Clear();

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

  private:
    struct Wheel {
        WheelTrail trail;
        std::optional<engine::Vec3> last;  // the contact the step before
        float owed = 0;                    // a share of a puff
    };
    struct Tracked {
        engine::Ref<sdk::drive::VehicleController> vehicle;
        std::vector<Wheel> wheels;
    };
    void Track(sdk::drive::VehicleController& vehicle);
    void StepVehicle(Tracked& t, float dt);
    void Puff(engine::Vec3 at, engine::Vec3 normal, engine::Vec3 velocity, GroundMaterial m);

    std::vector<Tracked> vehicles_;
    TyreMarkRing marks_{kMarks};
    engine::Ref<engine::InstancedMeshes> copies_;
    engine::Ref<engine::ParticleSystem> dust_;
    double time_ = 0;  // game seconds of fixed steps since the level started
};

// The material a wheel touching the ground at p rolls on: the level's ground there, or none when
// p lies well above the terrain (on a deck, a ramp or a box built on it).
std::optional<GroundMaterial> TraceMaterialAt(const LevelData& level, engine::Vec3 p);

// Adds the traces under a level's root when its ground is made of materials (nothing for a
// level without them).
void AddGroundTraces(engine::Object& levelRoot, const LevelData& level);

}  // namespace game
