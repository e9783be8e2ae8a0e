// The cost of a gameplay frame's physics with the player's vehicle driving through a level of
// static boxes, pickup triggers and a parking spot, and of loose debris settling.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "sdk/drive/vehicle_controller.h"

namespace {

using engine::Object;
using engine::Vec3;

// Boxes get no Rigidbody here, so physics never moves them. Object::Create takes no engine, so the
// caller must have constructed one first.
void Box(const std::string& name, Vec3 pos, Vec3 size, bool trigger) {
    Object& o = Object::Create(name);
    o.SetPosition(pos);
    auto& b = o.AddComponent<engine::BoxCollider>();
    b.size = size;
    b.isTrigger = trigger;
}

void Level(int obstacles, int pickups) {
    Box("Ground", Vec3(0, -0.5f, 0), Vec3(2000, 1, 2000), false);
    // Each obstacle turns 0.7 rad further round the origin, with radii cycling through 60 to 114
    // in x and 60 to 104 in z. Obstacle 8 uses 60 + 1 * 9 = 69 and 60 + 3 * 11 = 93.
    for (int i = 0; i < obstacles; ++i) {
        const float a = static_cast<float>(i) * 0.7f;
        Box("Obstacle" + std::to_string(i),
            Vec3(std::cos(a) * (60 + i % 7 * 9), 1, std::sin(a) * (60 + i % 5 * 11)), Vec3(2, 2, 2),
            false);
    }
    // Rows of ten, 6 apart: pickup 23 lands at x = 3 * 6 - 30 = -12, z = 2 * 6 - 10 = 2.
    for (int i = 0; i < pickups; ++i) {
        Box("Coin" + std::to_string(i),
            Vec3(static_cast<float>(i % 10) * 6 - 30, 1, static_cast<float>(i / 10) * 6 - 10),
            Vec3(1), true);
    }
    for (const char* part : {"Front", "Back", "Middle"})
        Box(part, Vec3(0, 1, 0), Vec3(3, 2, 2), true);
}

sdk::drive::VehicleController& Vehicle() {
    Object& o = Object::Create("Player");
    o.tag = "Player";
    auto& v = o.AddComponent<sdk::drive::VehicleController>();
    v.ApplySetup(sdk::drive::VehicleSetup::Compact());
    for (const char* part : {"FrontCol", "BackCol", "MiddleCol"}) {
        Object& p = Object::Create(part, &o);
        auto& b = p.AddComponent<engine::BoxCollider>();
        b.size = Vec3(1.5f, 0.5f, 1);
        b.isTrigger = true;
    }
    return v;
}

void BM_DrivingFrame(benchmark::State& state) {
    engine::Engine engine;
    Level(static_cast<int>(state.range(0)), 40);
    auto& v = Vehicle();
    // One simulated second runs untimed, keeping the start-up frames out of the measurement.
    for (int i = 0; i < 60; ++i)
        engine.Frame(1.0 / 60);
    // The throttle depends on the current speed, so the input is set afresh before each frame: 0.6
    // below 30, none from 30 up.
    for (auto _ : state) {
        // Circles at about 30 km/h.
        v.driverInput.Set(sdk::drive::InputSource::Scenario,
                          {.gas = v.Speed() < 30 ? 0.6f : 0.0f, .steer = 0.5f});
        engine.Frame(1.0 / 60);
    }
    state.counters["speed_kmh"] = v.Speed();
}
BENCHMARK(BM_DrivingFrame)->Arg(50)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_DebrisSettling(benchmark::State& state) {
    engine::Engine engine;
    Box("Ground", Vec3(0, -0.5f, 0), Vec3(200, 1, 200), false);
    const int n = static_cast<int>(state.range(0));
    // Layers of five with 0.1 gaps between the 0.5 cubes: piece 7 starts at x = 1.2, y = 1.6.
    for (int i = 0; i < n; ++i) {
        Object& o = Object::Create("Piece");
        o.SetPosition(
            Vec3(static_cast<float>(i % 5) * 0.6f, 1 + static_cast<float>(i / 5) * 0.6f, 0));
        o.AddComponent<engine::Rigidbody>().SetMass(0.5f);
        o.AddComponent<engine::BoxCollider>().size = Vec3(0.5f);
    }
    // The fall itself is timed, and the pieces are never reset, so a longer run averages in more
    // frames from after the drop.
    for (auto _ : state)
        engine.Frame(1.0 / 60);
}
BENCHMARK(BM_DebrisSettling)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
