// The level's tyre marks and dust: following every vehicle's wheels after each physics step,
// laying marks into the ring and throwing puffs, and handing the ring to its flat copies once
// a frame.
#include "game/vehicle/ground_traces.h"

#include <algorithm>
#include <cmath>

#include "content/level_data.h"
#include "content/terrain.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/instanced_meshes.h"
#include "engine/render/particle_system.h"
#include "game/progress/game_settings.h"
#include "game/vehicle/wheel_dust.h"
#include "sdk/drive/vehicle_controller.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec3;
using sdk::drive::VehicleController;
using sdk::drive::WheelState;

// Higher than this over the terrain, a wheel stands on something built.
constexpr float kAboveTerrain = 0.3f;
// A sideways slide of the tyre over the ground slower than this is its give, not a slide;
// from there to the full width of the range it slides from nothing to wholly.
constexpr float kSideGive = 0.4f;   // m/s
constexpr float kSideRange = 3.0f;  // m/s
// The share of a tyre's width its mark takes.
constexpr float kMarkWidth = 0.85f;

bool HasMaterials(const LevelData& level) {
    if (level.terrain && level.terrain->materialGrid) return true;
    return std::any_of(level.ground.begin(), level.ground.end(),
                       [](const ShapeData& s) { return s.material.has_value(); });
}

// How far the tyre slides: what the physics says of its grip, or its sideways slide over the
// ground, whichever is more.
float SlipOf(const WheelState& w, Vec3 velocity, engine::Quat vehicleTurn) {
    const Vec3 n = w.contactNormal;
    const Vec3 heading =
        vehicleTurn * (glm::angleAxis(glm::radians(w.steerAngle), Vec3(0, 1, 0)) * Vec3(0, 0, 1));
    Vec3 side = velocity - heading * glm::dot(velocity, heading);
    side -= n * glm::dot(side, n);
    const float sliding = std::clamp((glm::length(side) - kSideGive) / kSideRange, 0.0f, 1.0f);
    return std::max(w.skid, sliding);
}

}  // namespace

std::optional<GroundMaterial> TraceMaterialAt(const LevelData& level, Vec3 p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return std::nullopt;
    if (level.terrain && level.terrain->heights &&
        p.y > level.terrain->heights->HeightAt(p.x, p.z) + kAboveTerrain) {
        return std::nullopt;
    }
    return GroundMaterialAt(level, p.x, p.z);
}

engine::ParticleSystem* GroundTraces::Dust() const {
    return dust_.Get();
}

void GroundTraces::Clear() {
    marks_.Clear();
    for (Tracked& t : vehicles_) {
        for (Wheel& w : t.wheels)
            w = Wheel{};
    }
    if (engine::ParticleSystem* d = dust_.Get()) d->Clear();
    if (engine::InstancedMeshes* c = copies_.Get()) c->copies.clear();
    time_ = 0;
}

void GroundTraces::Awake() {
    engine::Object& o = GetObject();
    auto& copies = o.AddComponent<engine::InstancedMeshes>();
    copies.primitive = engine::Primitive::Plane;
    copies.castShadows = false;
    copies.glossiness = 0.05f;
    copies_ = &copies;
    engine::Object& puffs = engine::Object::Create("Dust", &o);
    auto& ps = puffs.AddComponent<engine::ParticleSystem>();
    SetUpDust(ps);
    dust_ = &ps;
    // Every vehicle that starts while the level is on; those there before are found below.
    VehicleController::onPlayerVehicleSpawned.Connect(*this,
                                                      [this](VehicleController& v) { Track(v); });
}

void GroundTraces::OnEnable() {
    vehicles_.clear();
    Clear();
    dust = GameSettings::GraphicsQuality() != GameSettings::Quality::Light;
    if (!engine::Engine::HasCurrent()) return;
    for (VehicleController* v : engine::Engine::Current().FindObjectsOfType<VehicleController>())
        Track(*v);
}

void GroundTraces::Track(VehicleController& vehicle) {
    const bool known = std::any_of(vehicles_.begin(), vehicles_.end(),
                                   [&](const Tracked& t) { return t.vehicle.Get() == &vehicle; });
    if (!known) vehicles_.push_back({&vehicle, {}});
}

void GroundTraces::FixedUpdate() {
    if (!level) return;
    const float dt = engine::Time::FixedDeltaTime();
    time_ += dt;
    std::erase_if(vehicles_, [](const Tracked& t) { return !t.vehicle.Alive(); });
    for (Tracked& t : vehicles_)
        StepVehicle(t, dt);
}

void GroundTraces::StepVehicle(Tracked& t, float dt) {
    VehicleController& v = *t.vehicle;
    const engine::Rigidbody* body = v.Body();
    const auto& states = v.Wheels();
    t.wheels.resize(states.size());
    // A vehicle standing by (switched off, or placed by a replay) lays nothing.
    const bool rolling = v.IsActiveAndEnabled() && body && !body->IsKinematic();
    const engine::Quat turn = v.GetObject().Rotation();
    for (std::size_t i = 0; i < states.size(); ++i) {
        const WheelState& w = states[i];
        Wheel& s = t.wheels[i];
        if (!rolling || !w.grounded) {
            s.trail.Break();
            s.last.reset();
            continue;
        }
        const Vec3 p = w.contactPoint;
        Vec3 velocity(0);
        if (s.last && glm::length(p - *s.last) < WheelTrail::kJump) velocity = (p - *s.last) / dt;
        s.last = p;
        const float slip = SlipOf(w, velocity, turn);
        const std::optional<GroundMaterial> m = TraceMaterialAt(*level, p);
        Color mark = Color::clear;
        if (m) mark = MarkColour(*m).WithAlpha(MarkStrength(*m, slip));
        if (auto laid = s.trail.Step(true, p, w.contactNormal, mark, w.width * kMarkWidth, time_))
            marks_.Add(*laid);
        if (!dust || !m) continue;
        s.owed += DustRate(*m, glm::length(velocity), slip) * dt;
        for (; s.owed >= 1; s.owed -= 1)
            Puff(p, w.contactNormal, velocity, *m);
    }
}

void GroundTraces::Puff(Vec3 at, Vec3 normal, Vec3 velocity, GroundMaterial m) {
    engine::ParticleSystem* ps = dust_.Get();
    if (!ps) return;
    // Thrown up and back from the tyre, where the ground leaves it.
    const float speed = glm::length(velocity);
    const Vec3 back = speed > 0.1f ? -velocity / speed : Vec3(0);
    Vec3 up = glm::normalize(normal + back * 0.7f);
    engine::Object& o = ps->GetObject();
    o.SetPosition(at + normal * 0.15f + back * 0.2f);
    o.SetRotation(glm::rotation(Vec3(0, 1, 0), up));
    ps->palette.assign(1, DustColour(m));
    ps->Emit(1);
}

void GroundTraces::LateUpdate() {
    engine::InstancedMeshes* copies = copies_.Get();
    if (!copies) return;
    marks_.ForgetBefore(time_ - kMarkLife);
    copies->copies.resize(marks_.Size());
    for (std::size_t i = 0; i < marks_.Size(); ++i) {
        const TyreMark& mark = marks_[i];
        engine::InstancedMeshes::Copy& c = copies->copies[i];
        c = mark.place;
        const float fade = MarkFade(static_cast<float>(time_ - mark.born));
        c.color = mark.colour.WithAlpha(mark.colour.a * fade);
    }
}

void AddGroundTraces(engine::Object& levelRoot, const LevelData& level) {
    if (!HasMaterials(level)) return;
    auto& traces = engine::Object::Create("GroundTraces", &levelRoot).AddComponent<GroundTraces>();
    traces.level = &level;
}

}  // namespace game
