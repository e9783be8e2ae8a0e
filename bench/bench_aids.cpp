// The gameplay frame with the driving aids: level 1 driven along its solution path into the bay
// and a little past it towards the bay's head wall, the parking sensors casting their rays and
// the bay guide watching the three parts, against the target of a 250 µs mean (argument 1); the
// same frame with both aids off (argument 0) shows what they cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "content/level_data.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "game/play/autopilot.h"
#include "game/play/game_manager.h"
#include "game/play/parking_aids.h"
#include "game/progress/game_data.h"
#include "game/progress/game_settings.h"
#include "game/scenes/scenes.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60;
constexpr double kTargetMeanMicros = 250;

struct Level {
    engine::Engine engine;
    game::GameManager* gm = nullptr;

    explicit Level(bool aids) {
        engine::Prefs::Use(nullptr);
        game::GameData::ResetStaticsForTests();
        game::GameData::SetLevel(1);
        game::GameSettings::SetSensors(aids);
        game::GameSettings::SetGuide(aids);
        game::RegisterScenes(engine);
        engine.LoadSceneNow(game::kInGameSceneIndex);
        gm = game::GameManager::instance.Get();
        for (int i = 0; i < 3; ++i)
            engine.Frame(kFrame);
    }
    // The vehicle back at the start on the solution path, which runs on past the bay's middle
    // to within a metre of its head wall, so that the sensors have something to read.
    game::Autopilot* Drive() {
        if (engine::Object* old = gm->player.Get()) engine.DestroyImmediate(*old);
        gm->SetCar();
        const game::LevelData* data = game::LevelLibrary::Get().Level(gm->shownLevel);
        auto& pilot = gm->player->AddComponent<game::Autopilot>();
        for (const auto& w : data->solution)
            pilot.path.push_back({w.position, w.speed});
        if (!pilot.path.empty()) {
            auto last = pilot.path.back();
            last.position.z += 3.5f;
            last.speed = 1.5f;
            pilot.path.push_back(last);
        }
        pilot.cruiseSpeed = data->solutionSpeed;
        gm->isPageThere = false;
        gm->StartGame();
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
