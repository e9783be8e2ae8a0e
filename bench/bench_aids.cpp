// The gameplay frame with the driving aids: level 1 driven along its solution path into the bay
// and a little past it towards the bay's head wall, the parking sensors casting their rays and
// the bay guide watching the three parts, against the target of a 250 µs mean (argument 1); the
// same frame with both aids off (argument 0) shows what they cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/bench_level.h"
#include "game/play/autopilot.h"
#include "game/play/game_manager.h"
#include "game/play/parking_aids.h"
#include "game/progress/game_settings.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::kFrame;
constexpr double kTargetMeanMicros = 250;

// Level 1 with both aids on or off; the drive runs on past the bay's middle to within a metre
// of its head wall, so that the sensors have something to read.
struct Level : bench::BenchLevel {
    explicit Level(bool aids)
        : BenchLevel(1, Save::InMemory, [aids] {
              game::GameSettings::SetSensors(aids);
              game::GameSettings::SetGuide(aids);
          }) {}
    game::Autopilot* Drive() {
        game::Autopilot& pilot = BenchLevel::Drive();
        if (!pilot.path.empty()) {
            auto last = pilot.path.back();
            last.position.z += 3.5f;
            last.speed = 1.5f;
            pilot.path.push_back(last);
        }
        return &pilot;
    }
};

void BM_GameplayFrameWithParkingAids(benchmark::State& state) {
    Level level(state.range(0) != 0);
    game::Autopilot* pilot = level.Drive();
    const auto* aids = level.engine.FindObjectOfType<game::ParkingAids>(true);
    std::vector<double> micros;
    micros.reserve(1 << 16);
    double sensing = 0, guiding = 0;  // frames with a gap read, with the guide up
    for (auto _ : state) {
        const auto t0 = Clock::now();
        level.engine.Frame(kFrame);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (aids && aids->gaps.Nearest()) ++sensing;
        if (aids && aids->guide != game::ParkingAids::GuideState::Hidden) ++guiding;
        if (pilot->Done() || level.gm->isPageThere) {
            state.PauseTiming();
            pilot = level.Drive();
            state.ResumeTiming();
        }
    }
    double sum = 0;
    for (double m : micros)
        sum += m;
    const double mean = micros.empty() ? 0 : sum / static_cast<double>(micros.size());
    std::sort(micros.begin(), micros.end());
    state.counters["mean_us"] = mean;
    state.counters["p99_us"] =
        micros.empty()
            ? 0
            : micros[static_cast<std::size_t>(0.99 * static_cast<double>(micros.size() - 1))];
    state.counters["share_of_target"] = mean / kTargetMeanMicros;
    const double frames = std::max<double>(1, static_cast<double>(micros.size()));
    state.counters["share_sensing"] = sensing / frames;
    state.counters["share_guiding"] = guiding / frames;
}
// Argument 1: sensors and guide on (the defaults); 0: both off.
BENCHMARK(BM_GameplayFrameWithParkingAids)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
