// Dust and snow spray from the wheels: how much each material throws up, and the puffs' look.
#include "game/vehicle/wheel_dust.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/particle_system.h"

namespace game {
namespace {

// Puffs a second from one wheel at speed, by material.
constexpr std::array<float, kGroundMaterials> kDustRates = {
    7,  // dirt
    5,  // gravel
    0,  // grass
    9,  // sand
    8,  // snow: a spray
    0,  // mud: wet
    0,  // tarmac
};

// A wheel throws up nothing below walking pace; from there the puffs grow to their full rate.
constexpr float kDustFrom = 1.5f;   // m/s
constexpr float kDustFull = 12.0f;  // m/s

float Finite01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

float DustRate(GroundMaterial m, float speed, float slip) {
    const float base = kDustRates[static_cast<std::size_t>(m)];
    if (base <= 0 || !std::isfinite(speed) || speed < kDustFrom) return 0;
    const float pace = Finite01((speed - kDustFrom) / (kDustFull - kDustFrom));
    return base * std::min(1.5f, pace + 1.5f * Finite01(slip));
}

engine::Color DustColour(GroundMaterial m) {
    if (kDustRates[static_cast<std::size_t>(m)] <= 0) return engine::Color::clear;
    return LookOf(m).dust;
}

void SetUpDust(engine::ParticleSystem& dust) {
    dust.look = engine::ParticleSystem::Look::Smoke;
    dust.playOnAwake = false;
    dust.loop = false;
    dust.burst = 0;
    dust.rate = 0;
    dust.lifetime = 1.3f;
    dust.lifetimeJitter = 0.4f;
    dust.speed = 1.6f;
    dust.speedJitter = 0.8f;
    dust.spreadAngle = 40;
    dust.gravityScale = 0.02f;
    dust.drag = 1.5f;
    dust.startSize = 0.45f;
    dust.endSize = 1.8f;
    dust.endColor = engine::Color::clear;
    dust.maxParticles = kDustPuffs;
}

}  // namespace game
