// How a frame grows with what a level holds: standing crate stacks (0, 10, 40, 160), pieces
// bursting at once (200, 800, 3,000) and carts on their tracks (2, 4, 8), each in a level made
// for the row from a shipped one. Two kinds of row for each: the frame's logic and physics, by
// this thread's processor time (BM_Scale*), and the frames a second the window draws of it on
// the software rasteriser, uncapped (BM_ScaleDrawn*, in this process, under DISPLAY or an Xvfb
// of its own; skipped without either).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_level.h"
#include "bench/xvfb_display.h"
#include "content/level_data.h"
#include "content/level_ride.h"
#include "content/prop_data.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/render_interpolation.h"
#include "engine/render/renderer.h"
#include "engine/ui/screen.h"
#include "game/level/exploder.h"
#include "game/scenes/ingame_builders.h"
#include "game/scenes/ingame_props.h"
#include "sdk/track/cart.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::kFrame;
using engine::Vec3;

// Pieces of one stack of two rows: three crates of six planks.
constexpr int kPiecesPerStack = 18;
// What the bursting rows watch: the pieces fly and settle for the five seconds before their
// clean-up, which shrinks them away over about six more.
constexpr int kBurstFrames = 12 * 60;

double ThreadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

// Stacks of two rows in a grid beside level 1's course (left of its path, which keeps to
// x >= 0), four abreast and 4.4 m apart, from 6 m ahead of the start onwards: in the view of
// the vehicle at the start.
std::vector<game::exploder*> AddStacks(engine::Engine& engine, int count) {
    std::vector<game::exploder*> stacks;
    for (int i = 0; i < count; ++i) {
        game::PropData crates;
        crates.rows = 2;
        crates.position = {-10.0f - 4.4f * static_cast<float>(i % 4), 0,
                           6.0f + 4.4f * static_cast<float>(i / 4)};
        engine::Object* made = engine.Instantiate(
            [&]() -> engine::Object& { return game::BuildProp(crates, nullptr); });
        stacks.push_back(made->GetComponent<game::exploder>());
    }
    engine.Frame(kFrame);  // the props are prepared
    return stacks;
}

// Level 19 with its two carts, and for more, copies of its wagon loop beside it, each with two
// computer-driven wagons half a loop apart.
void AddCarts(engine::Engine& engine, int carts) {
    const game::LevelData* level = game::LevelLibrary::Get().Level(19);
    const game::TrackData* loop = level && level->ride ? level->ride->Track("Wagon Loop") : nullptr;
    if (!loop) return;
    game::RideData extra;
    for (int k = 0; 2 + 2 * k < carts; ++k) {
        game::TrackData t = *loop;
        t.name = "Bench Loop " + std::to_string(k);
        t.position += Vec3(0, 0, -40.0f * static_cast<float>(k + 1));
        extra.tracks.push_back(t);
        for (int piece : {1, 3}) {
            game::CartData c;
            c.name = "Bench Wagon " + std::to_string(k) + "." + std::to_string(piece);
            c.track = t.name;
            c.piece = piece;
            c.computerDriven = true;
            c.deck = {3.2f, 0.3f, 8};
            extra.carts.push_back(c);
        }
    }
    if (extra.carts.empty()) return;
    engine.Instantiate([&]() -> engine::Object& {
        engine::Object& root = engine::Object::Create("Bench Ride");
        game::BuildRide(extra, root);
        return root;
    });
    for (int i = 0; i < 3; ++i)
        engine.Frame(kFrame);
}

// The frames' costs, in microseconds.
struct FrameCosts {
    std::vector<double> micros;
    void Add(double us) { micros.push_back(us); }
    void Report(benchmark::State& state) {
        if (micros.empty()) return;
        // Which frame was the worst, counted from the first measured.
        state.counters["worst_frame"] =
            static_cast<double>(std::max_element(micros.begin(), micros.end()) - micros.begin());
        if (std::getenv("TRAILPARK_BENCH_FRAMES")) {
            for (std::size_t i = 0; i < micros.size(); ++i)
                std::fprintf(stderr, "frame %zu %.0f us\n", i, micros[i]);
        }
        std::sort(micros.begin(), micros.end());
        double sum = 0;
        for (double m : micros)
            sum += m;
        state.counters["mean_us"] = sum / static_cast<double>(micros.size());
        state.counters["p99_us"] =
            micros[static_cast<std::size_t>(0.99 * static_cast<double>(micros.size() - 1))];
        state.counters["max_us"] = micros.back();
    }
};

// ---- logic and physics ----

// Level 1 driven along its path with `range(0)` stacks standing beside it.
void BM_ScaleStandingStacks(benchmark::State& state) {
    bench::BenchLevel level(1);
    AddStacks(level.engine, static_cast<int>(state.range(0)));
    game::Autopilot* pilot = &level.Drive();
    FrameCosts costs;
    for (auto _ : state) {
        const double c0 = ThreadMicros();
        level.engine.Frame(kFrame);
        costs.Add(ThreadMicros() - c0);
        if (pilot->Done()) {
            state.PauseTiming();
            pilot = &level.Drive();
            state.ResumeTiming();
        }
    }
    costs.Report(state);
}
BENCHMARK(BM_ScaleStandingStacks)
    ->Arg(0)
    ->Arg(10)
    ->Arg(40)
    ->Arg(160)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

// Stacks of `range(0)` pieces in all burst at once, in level 1 with the vehicle at its start:
// every frame from the burst until the clean-up has shrunk the pieces away. max_us is the
// worst frame.
void BM_ScaleBurstingPieces(benchmark::State& state) {
    const int pieces = static_cast<int>(state.range(0));
    bench::BenchLevel level(1);
    std::vector<game::exploder*> stacks =
        AddStacks(level.engine, (pieces + kPiecesPerStack - 1) / kPiecesPerStack);
    std::size_t burst = 0;
    for (game::exploder* s : stacks) {
        burst += s->debrisList.size();
        s->ExplodeNow();
    }
    FrameCosts costs;
    for (auto _ : state) {
        const double c0 = ThreadMicros();
        level.engine.Frame(kFrame);
        costs.Add(ThreadMicros() - c0);
    }
    costs.Report(state);
    state.counters["pieces_burst"] = static_cast<double>(burst);
}
BENCHMARK(BM_ScaleBurstingPieces)
    ->Arg(200)
    ->Arg(800)
    ->Arg(3000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kBurstFrames);

// Level 19 with `range(0)` carts running, the player's vehicle standing at its start.
void BM_ScaleCarts(benchmark::State& state) {
    bench::BenchLevel level(19);
    AddCarts(level.engine, static_cast<int>(state.range(0)));
    FrameCosts costs;
    for (auto _ : state) {
        const double c0 = ThreadMicros();
        level.engine.Frame(kFrame);
        costs.Add(ThreadMicros() - c0);
    }
    costs.Report(state);
    state.counters["carts"] = static_cast<double>(sdk::track::Cart::FindAll(level.engine).size());
}
BENCHMARK(BM_ScaleCarts)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// ---- drawn in the window ----

bench::XvfbDisplay& TheDisplay() {
    static bench::XvfbDisplay d("1280x720x24");
    return d;
}

// A 1280 × 720 window with the renderer the game gives a software rasteriser, drawing the
// current engine's frames uncapped, each a fixed 1/60 s of game time.
struct DrawnWindow {
    std::unique_ptr<engine::SdlWindow> window;
    engine::Renderer renderer;
    std::string error;

    DrawnWindow() {
        engine::SdlWindow::Config config;
        config.vsync = false;
        window = engine::SdlWindow::Open(config, error);
        if (!window) return;
        engine::Renderer::Options ro;
        ro.lite = window->SoftwareRenderer();
        ro.shadowMapSize = 512;
        if (!renderer.Init(ro, error)) window.reset();
    }
    // Runs the frames and gives their rate; the first second (programs built, the still
    // geometry merged) is left out.
    double Run(engine::Engine& engine, int frames, benchmark::State& state) {
        engine::Game().Service<engine::RenderInterpolation>();
        const int w = window->DrawableWidth(), h = window->DrawableHeight();
        engine::Screen::SetSize(w, h);
        // As the game's window does: the frame before is presented once this one is prepared,
        // and this one is handed to the rasteriser at once.
        bool pending = false;
        const auto frame = [&] {
            engine.Frame(kFrame);
            renderer.Prepare(w, h);
            if (pending) window->Swap();
            renderer.Submit(w, h);
            glFlush();
            pending = true;
        };
        for (int i = 0; i < 60; ++i)
            frame();
        long drawCalls = 0, triangles = 0;
        const auto t0 = Clock::now();
        for (int i = 0; i < frames; ++i) {
            frame();
            drawCalls += renderer.LastStats().drawCalls;
            triangles += renderer.LastStats().triangles;
        }
        window->Swap();
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        state.counters["draw_calls"] = static_cast<double>(drawCalls) / frames;
        state.counters["triangles"] = static_cast<double>(triangles) / frames;
        return static_cast<double>(frames) / seconds;
    }
};

DrawnWindow* OpenWindow(benchmark::State& state) {
    if (!TheDisplay().Ok()) {
        state.SkipWithError("no display and no Xvfb");
        return nullptr;
    }
    static DrawnWindow w;
    if (!w.window) {
        state.SkipWithError(("no window: " + w.error).c_str());
        return nullptr;
    }
    return &w;
}

void BM_ScaleDrawnStacks(benchmark::State& state) {
    DrawnWindow* w = OpenWindow(state);
    if (!w) return;
    for (auto _ : state) {
        bench::BenchLevel level(1);
        AddStacks(level.engine, static_cast<int>(state.range(0)));
        state.counters["fps"] = w->Run(level.engine, 240, state);
    }
}
BENCHMARK(BM_ScaleDrawnStacks)
    ->Arg(0)
    ->Arg(10)
    ->Arg(40)
    ->Arg(160)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// From the burst on, while the pieces fly and settle.
void BM_ScaleDrawnBursting(benchmark::State& state) {
    DrawnWindow* w = OpenWindow(state);
    if (!w) return;
    const int pieces = static_cast<int>(state.range(0));
    for (auto _ : state) {
        bench::BenchLevel level(1);
        std::vector<game::exploder*> stacks =
            AddStacks(level.engine, (pieces + kPiecesPerStack - 1) / kPiecesPerStack);
        for (game::exploder* s : stacks)
            s->ExplodeNow();
        state.counters["fps"] = w->Run(level.engine, 240, state);
    }
}
BENCHMARK(BM_ScaleDrawnBursting)
    ->Arg(200)
    ->Arg(800)
    ->Arg(3000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void BM_ScaleDrawnCarts(benchmark::State& state) {
    DrawnWindow* w = OpenWindow(state);
    if (!w) return;
    for (auto _ : state) {
        bench::BenchLevel level(19);
        AddCarts(level.engine, static_cast<int>(state.range(0)));
        state.counters["fps"] = w->Run(level.engine, 240, state);
    }
}
BENCHMARK(BM_ScaleDrawnCarts)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
