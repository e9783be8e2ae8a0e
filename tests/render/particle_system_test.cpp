/*
 * Plays particle systems and checks how many particles live, where they are and what colour they
 * have. Time reaches them in two ways: through whole engine frames, which obey the time scale, or
 * through Simulate, which steps one system directly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"

namespace engine {
namespace {

class ParticleTest : public ::testing::Test {
  protected:
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();

    ParticleSystem& Make(int burst, float lifetime) {
        Object& o = Object::Create("Confetti");
        o.SetPosition({0, 2, 0});
        auto& ps = o.AddComponent<ParticleSystem>();
        ps.burst = burst;
        ps.lifetime = lifetime;
        ps.lifetimeJitter = 0;
        // The settings come before Clear and Play so that the burst uses them. The particles are
        // there at once: the first test counts 25 before any frame has run.
        ps.Clear();
        ps.Play();
        return ps;
    }
};

TEST_F(ParticleTest, ABurstFliesAndDiesOut) {
    ParticleSystem& ps = Make(25, 1.0f);
    EXPECT_EQ(ps.Particles().size(), 25u);
    EXPECT_TRUE(ps.IsAlive());
    // Half a second, half of the lifetime. The 60 frames further down bring it to 1.5 seconds,
    // past the end.
    for (int i = 0; i < 30; ++i)
        engine->Frame(1.0 / 60);
    ASSERT_FALSE(ps.Particles().empty());
    for (const auto& p : ps.Particles())
        EXPECT_NE(p.position, Vec3(0, 2, 0));
    for (int i = 0; i < 60; ++i)
        engine->Frame(1.0 / 60);
    EXPECT_TRUE(ps.Particles().empty());
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleTest, HoldsWhileTheGameIsPaused) {
    ParticleSystem& ps = Make(10, 0.5f);
    Time::SetTimeScale(0);
    // Two seconds of frames, four times the lifetime, so particles that aged would be gone.
    for (int i = 0; i < 120; ++i)
        engine->Frame(1.0 / 60);
    EXPECT_EQ(ps.Particles().size(), 10u);
    Time::SetTimeScale(1);
}

TEST_F(ParticleTest, StreamsAtItsRateAndFadesAlongItsLife) {
    ParticleSystem& ps = Make(0, 5.0f);
    ps.rate = 50;
    ps.duration = 10;
    ps.startColor = {1, 1, 1, 1};
    ps.endColor = {1, 1, 1, 0};
    ps.Simulate(1.0f);
    // 50 a second for one second. None has died yet, as each lives for 5 seconds.
    EXPECT_NEAR(static_cast<float>(ps.Particles().size()), 50, 1);
    const auto& first = ps.Particles().front();
    EXPECT_LT(ps.ColorOf(first).a, 1.0f);
    EXPECT_GT(ps.ColorOf(first).a, 0.0f);
    // Another second at this rate would make about 100, so the cap has to hold some back.
    ps.maxParticles = 60;
    ps.Simulate(1.0f);
    EXPECT_LE(ps.Particles().size(), 60u);
}

TEST_F(ParticleTest, APaletteColoursEachParticle) {
    Object& o = Object::Create("Celebration");
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.palette = {Color::red, Color::blue};
    ps.Clear();
    ps.Emit(40);
    int red = 0, blue = 0;
    for (const auto& p : ps.Particles()) {
        red += p.color == Color::red;
        blue += p.color == Color::blue;
    }
    // Each comparison adds 0 or 1, so a sum of 40 means no particle has a blend of the two
    // colours.
    EXPECT_EQ(red + blue, 40);
    EXPECT_GT(red, 0);
    EXPECT_GT(blue, 0);
}

}  // namespace
}  // namespace engine
