// The cost of the gameplay scene: one frame of "InGame" with the player's vehicle driving the
// level's solution path (level logic, the vehicle controller and physics, pickups, triggers),
// against the 60 Hz frame it must fit in; and a whole headless level run against real time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

#include "bench/bench_level.h"
#include "content/level_data.h"
#include "content/prop_data.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/slider.h"
#include "game/level/exploder.h"
#include "game/play/autopilot.h"
#include "game/play/game_manager.h"
#include "game/progress/game_data.h"
#include "game/ride/speed_control.h"
#include "game/scenes/ingame_props.h"
#include "game/scenes/scenes.h"
#include "game/vehicle/gear_manager.h"
#include "game/vehicle/mobile_buttons.h"
#include "sdk/drive/touch_controls.h"
#include "sdk/track/cart.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::kFrame;

using Level = bench::BenchLevel;

// The player's hands on the touch panel: the pedals and steering buttons pressed at the pilot's
// values, so that the vehicle's inputs come only from the panel.
void DriveByPanel(game::Autopilot& pilot) {
    pilot.hands = [](float gas, float brake, float steer) {
        game::MobileButtons* panel = game::MobileButtons::agent.Get();
        if (!panel) return;
        const auto press = [](const engine::Ref<sdk::drive::TouchButton>& b, float v) {
            if (sdk::drive::TouchButton* button = b.Get()) {
                if (v > 0.01f) {
                    button->Hold(v);
                } else {
                    button->Release();
                }
            }
        };
        press(panel->gasButton, gas);
        press(panel->brakeButton, brake);
        press(panel->leftButton, std::max(0.0f, -steer));
        press(panel->rightButton, std::max(0.0f, steer));
    };
}

void BM_GameplayFrameDriving(benchmark::State& state) {
    Level level(1);
    const bool byPanel = state.range(0) != 0;
    game::Autopilot* pilot = &level.Drive();
    if (byPanel) DriveByPanel(*pilot);
    std::vector<double> micros;
    micros.reserve(1 << 16);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        level.engine.Frame(kFrame);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (pilot->Done()) {
            state.PauseTiming();
            pilot = &level.Drive();  // another lap from the start
            if (byPanel) DriveByPanel(*pilot);
            state.ResumeTiming();
        }
    }
    std::sort(micros.begin(), micros.end());
    double sum = 0;
    for (double m : micros)
        sum += m;
    const double mean = sum / static_cast<double>(micros.size());
    const double p99 =
        micros[static_cast<std::size_t>(0.99 * static_cast<double>(micros.size() - 1))];
    state.counters["mean_us"] = mean;
    state.counters["p99_us"] = p99;
    state.counters["share_of_60Hz_frame"] = mean / (kFrame * 1e6);
    state.counters["p99_share_of_60Hz_frame"] = p99 / (kFrame * 1e6);
}
// Argument 0: the pilot writes the vehicle's inputs; 1: it drives through the touch panel.
BENCHMARK(BM_GameplayFrameDriving)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// The time this thread has run, in microseconds: a frame's work without the time the machine
// gave to other programs.
double ThreadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

// Frames of level 2 while three crate stacks burst at once beside the road ahead (54 pieces
// free), with the vehicle driving its path: from the burst through the five seconds the pieces
// fly and settle into the first second of their clean-up. Each round builds three new stacks.
void BM_GameplayFramePropsBursting(benchmark::State& state) {
    Level level(2);
    std::vector<double> micros, cpuMicros;
    micros.reserve(1 << 16);
    cpuMicros.reserve(1 << 16);
    game::Autopilot* pilot = nullptr;
    std::vector<game::exploder*> props;
    int frame = 0;
    std::size_t pieces = 0;
    constexpr int kRound = 6 * 60;
    for (auto _ : state) {
        if (frame % kRound == 0) {
            state.PauseTiming();
            pilot = &level.Drive();
            props.clear();
            for (int i = 0; i < 3; ++i) {
                game::PropData crates;
                crates.position = {-5.0f + 5.0f * static_cast<float>(i), 0, 24};
                engine::Object* made = level.engine.Instantiate(
                    [&]() -> engine::Object& { return game::BuildProp(crates, nullptr); });
                props.push_back(made->GetComponent<game::exploder>());
            }
            level.engine.Frame(kFrame);  // the props are prepared
            state.ResumeTiming();
        }
        const auto t0 = Clock::now();
        const double c0 = ThreadMicros();
        if (frame % kRound == 0) {
            pieces = 0;
            for (game::exploder* p : props) {
                pieces += p->debrisList.size();
                p->ExplodeNow();
            }
        }
        level.engine.Frame(kFrame);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        cpuMicros.push_back(ThreadMicros() - c0);
        ++frame;
        if (pilot->Done()) {
            state.PauseTiming();
            pilot = &level.Drive();
            state.ResumeTiming();
        }
    }
    std::sort(micros.begin(), micros.end());
    double sum = 0;
    for (double m : micros)
        sum += m;
    state.counters["mean_us"] = sum / static_cast<double>(micros.size());
    state.counters["p99_us"] =
        micros[static_cast<std::size_t>(0.99 * static_cast<double>(micros.size() - 1))];
    state.counters["max_us"] = micros.back();
    // The slowest frame by this thread's own time: a busy machine's pre-emptions left out.
    state.counters["max_cpu_us"] = *std::max_element(cpuMicros.begin(), cpuMicros.end());
    state.counters["pieces_burst"] = static_cast<double>(pieces);
}
BENCHMARK(BM_GameplayFramePropsBursting)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// A frame of a ride level with two carts running: the player's vehicle parked on the flatbed,
// which takes the long line of level 19 at full speed, while the ore wagon circles its loop.
// Each time the flatbed reaches the far dock the ride starts again from a fresh load.
struct Ride {
    Level level{19};
    sdk::track::Cart* flatbed = nullptr;

    Ride() {
        game::SpeedControl* control = game::SpeedControl::instance.Get();
        flatbed = control ? control->cart.Get() : nullptr;
        engine::Object* car = level.gm->player.Get();
        if (!flatbed || !car) return;
        const sdk::track::TrackPose deck = flatbed->Pose();
        car->SetPosition(deck.position + engine::Vec3(0, flatbed->settings.deckHeight + 0.05f, 0));
        car->SetRotation(deck.rotation);
        for (int i = 0; i < 60; ++i)
            level.engine.Frame(kFrame);
        if (engine::Slider* s = game::FindRideSlider("LowLine")) s->SetValue(8);
        level.engine.Frame(kFrame);
    }
    bool Over() const { return !flatbed || (flatbed->Speed() == 0 && flatbed->Distance() > 0); }
};

void BM_GameplayFrameRide(benchmark::State& state) {
    auto ride = std::make_unique<Ride>();
    std::vector<double> micros;
    micros.reserve(1 << 16);
    std::size_t carried = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ride->level.engine.Frame(kFrame);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (ride->flatbed && ride->flatbed->RiderCount() > 0) ++carried;
        if (ride->Over()) {
            state.PauseTiming();
            ride.reset();  // one engine at a time
            ride = std::make_unique<Ride>();
            state.ResumeTiming();
        }
    }
    std::sort(micros.begin(), micros.end());
    double sum = 0;
    for (double m : micros)
        sum += m;
    const double mean = sum / static_cast<double>(micros.size());
    state.counters["mean_us"] = mean;
    state.counters["p99_us"] =
        micros[static_cast<std::size_t>(0.99 * static_cast<double>(micros.size() - 1))];
    state.counters["share_of_60Hz_frame"] = mean / (kFrame * 1e6);
    state.counters["share_with_rider"] =
        static_cast<double>(carried) / static_cast<double>(micros.size());
}
BENCHMARK(BM_GameplayFrameRide)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// The logic of one frame (level, vehicle and physics, this thread's processor time) while the
// vehicle drives the solution path of a level of each kind, the levels of the window's row of
// each kind (BM_WindowKindOfLevel720p): a day's airfield, the snow of the high pass, the
// lamp-lit depot at night, the river ferry's ride and the hollow among the trees.
void BM_GameplayFrameLevelKind(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    game::Autopilot* pilot = &level.Drive();
    std::vector<double> micros;
    micros.reserve(1 << 16);
    for (auto _ : state) {
        const double t0 = ThreadMicros();
        level.engine.Frame(kFrame);
        micros.push_back(ThreadMicros() - t0);
        if (pilot->Done() || level.gm->isPageThere) {
            state.PauseTiming();
            pilot = &level.Drive();  // another run from the start
            state.ResumeTiming();
        }
    }
    std::sort(micros.begin(), micros.end());
    double sum = 0;
    for (double m : micros)
        sum += m;
    const double mean = sum / static_cast<double>(micros.size());
    state.counters["logic_mean_us"] = mean;
    state.counters["logic_p99_us"] =
        micros[static_cast<std::size_t>(0.99 * static_cast<double>(micros.size() - 1))];
    state.counters["share_of_60Hz_frame"] = mean / (kFrame * 1e6);
}
BENCHMARK(BM_GameplayFrameLevelKind)
    ->ArgName("level")
    ->Arg(10)
    ->Arg(12)
    ->Arg(13)
    ->Arg(14)
    ->Arg(15)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3.0);

// Loading level 1, driving it into the spot, shifting into P and waiting for the completion:
// game time over wall-clock time.
void BM_HeadlessLevelRun(benchmark::State& state) {
    double faster = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Level level(1);
        game::Autopilot* pilot = &level.Drive();
        while (!pilot->Done())
            level.engine.Frame(kFrame);
        auto* gear = level.engine.FindObjectOfType<game::GearManager>();
        gear->OnDrive();
        for (int i = 0; i < 20; ++i)
            level.engine.Frame(kFrame);
        gear->OnParkPadal();
        while (!level.gm->isPageThere)
            level.engine.Frame(kFrame);
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        faster = engine::Time::GameTime() / wall;
        benchmark::DoNotOptimize(level.gm->animatedScore);
    }
    state.counters["times_faster_than_real_time"] = faster;
}
BENCHMARK(BM_HeadlessLevelRun)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
