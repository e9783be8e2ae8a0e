/*
 * Steps a burst-and-stream particle emitter and answers each particle's colour and size at its
 * present age. Play resets the cycle clock and the stream's debt and throws a burst. Simulate then
 * emits what the rate owes, turns the cycle over or ends it, moves the particles and drops the
 * expired ones. Burst and stream both go through Spawn, which holds the cap. Spawn draws its
 * random values from one seed, so changing the order of its draws changes every effect.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine {
namespace {

std::uint32_t NextSeed() {
    // Systems take seeds in creation order: two runs of a scenario see the same particles.
    static std::uint32_t counter = 0x9e3779b9u;
    counter = counter * 1664525u + 1013904223u;
    return counter;
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

void ParticleSystem::Awake() {
    seed_ = NextSeed();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

// Restarts the cycle without clearing: particles still out carry on and count against the cap.
void ParticleSystem::Play() {
    playing_ = true;
    time_ = 0;
    owed_ = 0;
    Emit(burst);
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

float ParticleSystem::Random01() {
    seed_ = seed_ * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Spawn() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    const Object& obj = GetObject();
    p.position = obj.Position();
    // A direction inside the cone around the object's up axis, evenly over the cap.
    const float half = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
    // Even steps in the cosine cover equal areas of the cap; an even angle would crowd the axis. A
    // spreadAngle of 60 gives cosines from 1 to 0.5.
    const float cosT = Lerp(1.0f, std::cos(half), Random01());
    const float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
    const float phi = Random01() * 6.2831853f;
    const Vec3 local(sinT * std::cos(phi), cosT, sinT * std::sin(phi));
    const Vec3 dir = obj.Rotation() * local;
    const float s = std::max(0.0f, speed + (Random01() * 2 - 1) * speedJitter);
    p.velocity = dir * s;
    p.lifetime = std::max(0.05f, lifetime + (Random01() * 2 - 1) * lifetimeJitter);
    p.size = 1;
    p.angle = Random01() * 360;
    p.spin = (Random01() * 2 - 1) * 540;
    if (!palette.empty()) {
        const auto i = static_cast<std::size_t>(Random01() * static_cast<float>(palette.size()));
        p.color = palette[std::min(i, palette.size() - 1)];
    } else {
        p.color = Color::white;
    }
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        Spawn();
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    if (playing_) {
        time_ += dt;
        owed_ += rate * dt;
        // At rate 10 and dt 0.25 the debt is 2.5: two particles spawn and 0.5 waits. The debt is
        // paid even when Spawn refuses at the cap, so no backlog builds up.
        while (owed_ >= 1) {
            Spawn();
            owed_ -= 1;
        }
        if (time_ >= duration) {
            if (loop) {
                // The overshoot carries into the next cycle; the floor keeps fmod from a zero
                // divisor.
                time_ = std::fmod(time_, std::max(duration, 1e-3f));
                Emit(burst);
            } else {
                playing_ = false;
            }
        }
    }
    const Vec3 g(0, -9.81f * gravityScale, 0);
    // Exponential decay brakes the same over one long step as over several short ones.
    const float keep = std::exp(-drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    const Color base = palette.empty() ? startColor : p.color;
    // A palette particle keeps its colour and changes only in alpha.
    const Color end = palette.empty() ? endColor : p.color.WithAlpha(endColor.a);
    return {Lerp(base.r, end.r, t), Lerp(base.g, end.g, t), Lerp(base.b, end.b, t),
            Lerp(base.a, end.a, t)};
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return Lerp(startSize, endSize, t) * p.size;
}

}  // namespace engine
