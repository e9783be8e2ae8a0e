// Recorded runs: what recording adds to a frame (target: under 5 us), loading the stored run of
// a three-minute drive from the save file (target: under 50 ms), and the gameplay frame with the
// best run driving alongside as a ghost (target: mean under 250 us).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_level.h"
#include "content/level_data.h"
#include "engine/core/engine.h"
#include "engine/prefs/data_dir.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_store.h"
#include "game/play/autopilot.h"
#include "game/play/game_manager.h"
#include "game/play/run_director.h"
#include "game/play/run_playback.h"
#include "game/progress/game_data.h"
#include "game/progress/run_store.h"
#include "game/scenes/scenes.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using bench::kFrame;

// A save file of its own for the benchmark, removed afterwards.
class TempSave {
  public:
    TempSave()
        : dir_(fs::temp_directory_path() / ("trailpark_bench_runs_" + std::to_string(getpid()))) {
        fs::remove_all(dir_);
        store_ = engine::PrefsStore::Open(dir_ / engine::kPrefsFileName);
        engine::Prefs::Use(store_.get());
    }
    ~TempSave() {
        engine::Prefs::Use(nullptr);
        store_.reset();
        fs::remove_all(dir_);
    }

  private:
    fs::path dir_;
    std::unique_ptr<engine::PrefsStore> store_;
};

// Level 1 on the save the benchmark opened.
struct Level : bench::BenchLevel {
    Level() : BenchLevel(1, Save::Current) {}
};

std::uint64_t LevelOneMark() {
    return game::LevelLibrary::Get().Level(1)->contentMark;
}

// A drive of `steps` fixed steps (at most kMaxRunSteps): level 1's solution driven by the
// autopilot, lap after lap from the start, as the recorder wrote it down.
game::RunRecord RecordedDrive(std::size_t steps) {
    Level level;
    game::Autopilot* pilot = &level.Drive();
    const auto& recorded = game::RunDirector::instance->Recorded();
    while (recorded.size() < steps) {
        level.engine.Frame(kFrame);
        if (pilot->Done()) pilot = &level.Drive();
    }
    game::RunRecord run;
    run.level = 1;
    run.score = 1;
    run.timeMs = static_cast<int>(steps * 20);
    run.levelMark = LevelOneMark();
    run.poses.assign(recorded.begin(), recorded.begin() + static_cast<long>(steps));
    return run;
}

// One fixed step's worth of the recorder, as the level runs it: the vehicle's pose written
// down, and the ghost moved on. Reported per frame at two fixed steps a frame (the most a
// 60 Hz frame takes at 50 steps a second).
void BM_RunRecordingPerFrame(benchmark::State& state) {
    TempSave save;
    game::RunStore::Save(RecordedDrive(3000));  // a best run, so that the ghost drives too
    auto level = std::make_unique<Level>();
    game::RunDirector* runs = game::RunDirector::instance.Get();
    std::size_t steps = 0;
    for (auto _ : state) {
        runs->FixedUpdate();
        runs->FixedUpdate();
        steps += 2;
        if (steps + 2 >= game::kMaxRunSteps) {
            state.PauseTiming();
            level.reset();                      // one engine at a time
            level = std::make_unique<Level>();  // a fresh, empty recording
            runs = game::RunDirector::instance.Get();
            steps = 0;
            state.ResumeTiming();
        }
    }
    state.counters["ghost"] = runs->Ghost() ? 1 : 0;
}
BENCHMARK(BM_RunRecordingPerFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The stored best run of a three-minute drive read from the save file and decoded.
void BM_RunLoadThreeMinutes(benchmark::State& state) {
    TempSave save;
    const game::RunRecord run = RecordedDrive(9000);
    game::RunStore::Save(run);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::optional<game::RunRecord> loaded = game::RunStore::Best(1, 1, LevelOneMark());
        if (!loaded || loaded->poses.size() != run.poses.size()) {
            state.SkipWithError("the stored run did not load");
            break;
        }
        benchmark::DoNotOptimize(loaded->poses.data());
    }
    if (auto blob = engine::Prefs::Store().GetBlob(game::RunStore::BestKey(1, 1))) {
        bytes = blob->size();
    }
    state.counters["stored_kB"] = static_cast<double>(bytes) / 1024.0;
    state.counters["steps"] = static_cast<double>(run.poses.size());
}
BENCHMARK(BM_RunLoadThreeMinutes)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The gameplay frame of level 1 driving its solution while its best run drives alongside.
void BM_GameplayFrameWithGhost(benchmark::State& state) {
    TempSave save;
    game::RunStore::Save(RecordedDrive(6000));
    Level level;
    const bool ghost = game::RunDirector::instance->Ghost() != nullptr;
    game::Autopilot* pilot = &level.Drive();
    std::vector<double> micros;
    micros.reserve(1 << 16);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        level.engine.Frame(kFrame);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (pilot->Done()) {
            state.PauseTiming();
            pilot = &level.Drive();
            if (game::RunPlayback* g = game::RunDirector::instance->Ghost()) g->Rewind();
            state.ResumeTiming();
        }
    }
    std::sort(micros.begin(), micros.end());
    double sum = 0;
    for (const double m : micros)
        sum += m;
    state.counters["mean_us"] = sum / static_cast<double>(micros.size());
    state.counters["p99_us"] =
        micros[static_cast<std::size_t>(0.99 * static_cast<double>(micros.size() - 1))];
    state.counters["ghost"] = ghost ? 1 : 0;
}
BENCHMARK(BM_GameplayFrameWithGhost)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
