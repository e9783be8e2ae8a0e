#pragma once

#include <cstdint>

namespace engine {

// Delayed calls and routine waits end once the clock is within this of their end: a sum of
// frame times may fall a rounding error short (sixty frames of 1/60 s add up to just under 1).
inline constexpr double kTimeTolerance = 1e-9;

// Frame timing. The engine writes it once per frame; everything else reads it. Game time is
// scaled by the time scale; unscaled and running time are not. In headless runs the running
// time is the sum of the fixed frame times, so two runs of a scenario agree to the bit.
class Time {
  public:
    static double GameTime() { return S().time; }
    static float DeltaTime() { return static_cast<float>(S().deltaTime); }
    static float TimeScale() { return S().timeScale; }
    static void SetTimeScale(float scale) { S().timeScale = scale < 0 ? 0 : scale; }
    static double UnscaledTime() { return S().unscaledTime; }
    static float UnscaledDeltaTime() { return static_cast<float>(S().unscaledDeltaTime); }
    static double RealtimeSinceStartup() { return S().realtime; }
    static float FixedDeltaTime() { return S().fixedDeltaTime; }
    static std::int64_t FrameCount() { return S().frameCount; }
    static int TargetFrameRate() { return S().targetFrameRate; }
    static void SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }

    struct State {
        double time = 0;
        double deltaTime = 0;
        double unscaledTime = 0;
        double unscaledDeltaTime = 0;
        double realtime = 0;
        float timeScale = 1;
        float fixedDeltaTime = 0.02f;
        std::int64_t frameCount = 0;
        int targetFrameRate = -1;
        double fixedAccumulator = 0;
    };
    static State& S() {
        static State state;
        return state;
    }
    static void Reset() { S() = State{}; }
};

}  // namespace engine
