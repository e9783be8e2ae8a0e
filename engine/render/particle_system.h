#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/color.h"

namespace engine {

// A small particle effect: a burst and/or a steady stream of particles thrown out from the
// object's position, falling under gravity and fading. It runs on game time in Update (it holds
// at time scale 0), the same in headless runs as in the window, so IsAlive can be relied on.
class ParticleSystem : public Component {
  public:
    // How a particle is drawn: a glowing dot, a spinning paper flake, a soft puff, a tumbling
    // chip, a little star.
    enum class Look { Spark, Confetti, Smoke, Debris, Star };

    struct Particle {
        Vec3 position{0, 0, 0};  // world space
        Vec3 velocity{0, 0, 0};
        float age = 0;
        float lifetime = 1;
        float size = 0.2f;
        float angle = 0;  // degrees, for flakes and chips
        float spin = 0;   // degrees per second
        Color color = Color::white;
    };

    Look look = Look::Spark;
    float duration = 1;  // seconds the emitter emits
    bool loop = false;
    bool playOnAwake = true;
    int burst = 30;         // particles at the start of every cycle
    float rate = 0;         // particles per second while emitting
    float lifetime = 1.2f;  // seconds, each particle varies by ±lifetimeJitter
    float lifetimeJitter = 0.3f;
    float speed = 5;  // metres per second, ±speedJitter
    float speedJitter = 2;
    float spreadAngle = 60;   // half-angle of the cone around the object's up axis; 180 all ways
    float gravityScale = 1;   // times 9.81 m/s² down
    float drag = 0.5f;        // per second
    float startSize = 0.25f;  // metres
    float endSize = 0.05f;
    Color startColor = {1, 0.9f, 0.4f, 1};
    Color endColor = {1, 0.5f, 0.1f, 0};
    std::vector<Color> palette;  // when set, each particle picks one of these as its colour
    int maxParticles = 400;

    void Play();
    void Stop();  // stops emitting; the particles out there live on
    void Clear();
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    // Emitting, or particles still out.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // A particle's colour and size now, along its life.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    // Moves the effect on by a time step; Update calls it with the game's frame time.
    void Simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    float Random01();
    void Spawn();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;  // into the current cycle
    float owed_ = 0;  // fraction of a particle the stream owes
    std::uint32_t seed_ = 0;
};

}  // namespace engine
