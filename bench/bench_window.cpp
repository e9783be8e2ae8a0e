// The game in its window on the software rasteriser: frames a second of level 1 at 1280 × 720,
// the draw calls of a frame, and the time from process start to the first drawn frame. Runs
// under the display in DISPLAY, or starts an Xvfb of its own; skipped without either.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/options.h"
#include "app/run_game.h"
#include "app/scenario.h"
#include "app/window_subsystem.h"
#include "bench/xvfb_display.h"

namespace {

namespace fs = std::filesystem;

bench::XvfbDisplay& TheDisplay() {
    static bench::XvfbDisplay d("1280x720x24");
    return d;
}

fs::path DataDir() {
    static const fs::path dir = [] {
        std::string name("trailpark-bench-");
        name += std::to_string(getpid());
        fs::path p = fs::temp_directory_path() / name;
        fs::create_directories(p);
        return p;
    }();
    return dir;
}

// Level 1 in the window for a few seconds, in this process.
void RunLevel(benchmark::State& state, const std::vector<std::string>& extra) {
    if (!TheDisplay().Ok()) {
        state.SkipWithError("no display and no Xvfb");
        return;
    }
    app::RegisterSubsystems();
    std::vector<std::string> args = {
        "trailpark",   "--data-dir", DataDir().string(), "--level", "1",      "--seconds",
        "8",           "--no-vsync", "--max-fps",        "0",       "--mute", "--ad-consent",
        "not-required"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<const char*> argv;
    for (const auto& a : args)
        argv.push_back(a.c_str());
    std::string error;
    const auto options = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
    if (!options) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        if (app::RunGame(*options) != 0) {
            state.SkipWithError("the window did not run");
            return;
        }
    }
    const app::WindowRunStats& s = app::LastWindowRun();
    state.counters["fps"] = s.seconds > 0 ? static_cast<double>(s.frames - 1) / s.seconds : 0;
    // After the first second, when the driver has built the programs the level needs.
    state.counters["steady_fps"] =
        s.steadySeconds > 0 ? static_cast<double>(s.steadyFrames - 1) / s.steadySeconds : 0;
    state.counters["draw_calls_per_frame"] = s.drawCallsPerFrame;
    state.counters["triangles_per_frame"] = s.trianglesPerFrame;
    state.counters["view_resolution_pct"] = s.renderScale * 100;
    state.SetLabel(s.renderer);
}

void BM_WindowLevel1(benchmark::State& state) {
    RunLevel(state, {});
}
BENCHMARK(BM_WindowLevel1)->Iterations(1)->Unit(benchmark::kSecond);

// The same at the full resolution of the 3D view all the time.
void BM_WindowLevel1FullResolution(benchmark::State& state) {
    RunLevel(state, {"--render-scale", "1"});
}
BENCHMARK(BM_WindowLevel1FullResolution)->Iterations(1)->Unit(benchmark::kSecond);

// A new process to its first drawn frame: the game's own clock from its first statics, and
// the wall clock from the fork, which also counts loading the program.
void BM_StartToFirstFrame(benchmark::State& state) {
    if (!TheDisplay().Ok()) {
        state.SkipWithError("no display and no Xvfb");
        return;
    }
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    const fs::path exe =
        fs::path(std::string(self, n > 0 ? static_cast<std::size_t>(n) : 0)).parent_path() / ".." /
        "app" / "trailpark";
    if (!fs::exists(exe)) {
        state.SkipWithError("trailpark is not built next to the benchmarks");
        return;
    }
    std::vector<double> inside, outside;
    for (auto _ : state) {
        std::string cmd = exe.string();
        cmd += " --data-dir ";
        cmd += DataDir().string();
        cmd += " --frames 1 --mute --report-timing 2>/dev/null";
        const auto t0 = std::chrono::steady_clock::now();
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) {
            state.SkipWithError("cannot start trailpark");
            return;
        }
        std::array<char, 512> line{};
        double ms = -1;
        double wall = -1;
        while (fgets(line.data(), line.size(), p)) {
            if (std::sscanf(line.data(), "first frame drawn %lf ms", &ms) == 1) {
                wall =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count();
            }
        }
        pclose(p);
        if (ms < 0) {
            state.SkipWithError("no frame was drawn");
            return;
        }
        inside.push_back(ms);
        outside.push_back(wall);
    }
    std::sort(inside.begin(), inside.end());
    std::sort(outside.begin(), outside.end());
    state.counters["first_frame_ms"] = inside[inside.size() / 2];
    state.counters["first_frame_wall_ms"] = outside[outside.size() / 2];
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
