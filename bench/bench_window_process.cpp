// The game's window figures, each from a process of its own as a player starts it, on the
// software rasteriser: the processor time at the frame cap with the frame intervals, the
// resident memory of the menu and of level 1 (on a first run and later), frames a second at
// 1920 × 1080 in both and at 1280 × 720 in level 1 and on relief, and the time to the first
// frame. The load average is noted with each figure: the machine may be shared. With
// TRAILPARK_BENCH_BASELINE naming another build of trailpark, every run alternates between the
// two and each figure is also given for the baseline ("_base").
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/xvfb_display.h"

namespace {

namespace fs = std::filesystem;

bench::XvfbDisplay& TheDisplay() {
    static bench::XvfbDisplay d("1920x1080x24");
    return d;
}

fs::path DataDir() {
    static const fs::path dir = [] {
        std::string name("trailpark-bench-process-");
        name += std::to_string(getpid());
        fs::path p = fs::temp_directory_path() / name;
        fs::create_directories(p);
        return p;
    }();
    return dir;
}

fs::path ThisBuild() {
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    return fs::path(std::string(self, n > 0 ? static_cast<std::size_t>(n) : 0)).parent_path() /
           ".." / "app" / "trailpark";
}

// The build to compare with, when one is named.
std::optional<fs::path> Baseline() {
    const char* b = std::getenv("TRAILPARK_BENCH_BASELINE");
    if (!b || !*b) return std::nullopt;
    return fs::path(b);
}

// What one run of the game reported, with what the system measured of the process.
struct Figures {
    bool ok = false;
    double fps = 0;    // after the first second
    double cores = 0;  // processor time a second, after the first second when reported
    double p50 = 0, p95 = 0, p99 = 0;  // frame intervals, ms (0 when not reported)
    double drawCalls = 0;              // a frame
    double firstFrameMs = 0;           // from the game's own start
    double peakMb = 0;                 // the process's largest resident set (MiB)
    double wallSeconds = 0;
};

bool TakesOption(const fs::path& exe, const std::string& option) {
    const std::string cmd = exe.string() + " --help 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return false;
    std::array<char, 512> line{};
    bool found = false;
    while (fgets(line.data(), line.size(), p))
        found = found || std::string(line.data()).find(option) != std::string::npos;
    pclose(p);
    return found;
}

// Runs exe with the arguments (and --report-timing), reads its report and its resource use.
Figures RunProcess(const fs::path& exe, std::vector<std::string> args, const fs::path& dataDir) {
    Figures f;
    args.insert(args.begin(), {exe.string(), "--data-dir", dataDir.string(), "--mute",
                               "--ad-consent", "not-required", "--report-timing"});
    int out[2];
    if (pipe(out) != 0) return f;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        if (FILE* null = std::fopen("/dev/null", "w")) dup2(fileno(null), STDERR_FILENO);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    if (pid < 0) {
        close(out[0]);
        return f;
    }
    FILE* in = fdopen(out[0], "r");
    std::array<char, 1024> line{};
    bool reportedCpu = false;
    while (in && fgets(line.data(), line.size(), in)) {
        double a = 0, b = 0, c = 0, d = 0, e = 0;
        if (std::sscanf(line.data(),
                        "after the first second: %lf frames a second, %lf s of processor time a "
                        "second; frame intervals p50 %lf ms, p95 %lf ms, p99 %lf ms",
                        &a, &b, &c, &d, &e) == 5) {
            f.fps = a;
            f.cores = b;
            f.p50 = c;
            f.p95 = d;
            f.p99 = e;
            reportedCpu = true;
        } else if (std::sscanf(line.data(), "after the first second: %lf frames a second", &a) ==
                   1) {
            f.fps = a;
        } else if (const char* at = std::strstr(line.data(), "resident memory ");
                   at && std::sscanf(at, "resident memory %lf MB (at most %lf MB)", &a, &b) == 2) {
            f.peakMb = b;  // the process's own high-water mark (VmHWM)
        } else if (std::sscanf(line.data(), "first frame drawn %lf ms", &a) == 1) {
            f.firstFrameMs = a;
        } else if (const char* at = std::strstr(line.data(), " frames a second, ")) {
            if (std::sscanf(at, " frames a second, %lf draw calls", &a) == 1) f.drawCalls = a;
        }
    }
    if (in) fclose(in);
    int status = 0;
    rusage use{};
    wait4(pid, &status, 0, &use);
    f.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // A build that does not report it: the kernel's figure for the child, within a megabyte.
    if (f.peakMb == 0) f.peakMb = static_cast<double>(use.ru_maxrss) / 1024;
    if (!reportedCpu && f.wallSeconds > 0) {
        // A build that does not report it: the whole run's processor time over its length.
        auto s = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
        };
        f.cores = (s(use.ru_utime) + s(use.ru_stime)) / f.wallSeconds;
    }
    f.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return f;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double LoadAverage() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : 0;
}

// A figure of the runs: their median, their largest (for what every run must keep under), or
// that of the first run, which starts on an empty data folder (no programs kept from before).
struct Figure {
    enum class Of { Median, Largest, FirstRun, LaterRuns };
    std::string name;
    double (*pick)(const Figures&);
    Of of = Of::Median;
};

// Runs the game (and the baseline in turn) once an iteration, and gives each named figure.
// uncapped: no vsync and no frame cap. The data folder is kept from run to run (each build has
// its own), so only the first run of a build in a row starts on an empty one when freshFirst.
void Measure(benchmark::State& state, std::vector<std::string> args, bool uncapped,
             const std::vector<Figure>& figures, bool freshFirst = false) {
    if (!TheDisplay().Ok()) {
        state.SkipWithError("no display and no Xvfb");
        return;
    }
    std::vector<std::pair<std::string, fs::path>> builds = {{"", ThisBuild()}};
    if (auto b = Baseline()) builds.emplace_back("_base", *b);
    std::map<std::string, std::vector<Figures>> runs;
    std::vector<double> loads;
    static int rowNumber = 0;
    const std::string row = std::to_string(++rowNumber);
    for (auto _ : state) {
        for (const auto& [suffix, exe] : builds) {
            if (!fs::exists(exe)) {
                state.SkipWithError(("no trailpark at " + exe.string()).c_str());
                return;
            }
            std::vector<std::string> a = args;
            if (uncapped) {
                a.emplace_back("--no-vsync");
                // An older build without the option ran uncapped with --no-vsync alone.
                if (TakesOption(exe, "--max-fps")) a.insert(a.end(), {"--max-fps", "0"});
            }
            fs::path dataDir = DataDir() / ("build" + suffix);
            if (freshFirst) {
                dataDir = DataDir() / ("row" + row + suffix);
                if (runs[suffix].empty()) fs::remove_all(dataDir);
            }
            fs::create_directories(dataDir);
            loads.push_back(LoadAverage());
            const Figures f = RunProcess(exe, a, dataDir);
            if (!f.ok) {
                state.SkipWithError(("the window did not run: " + exe.string()).c_str());
                return;
            }
            runs[suffix].push_back(f);
        }
    }
    for (const auto& [suffix, list] : runs) {
        for (const Figure& figure : figures) {
            std::vector<double> values;
            for (const Figures& f : list)
                values.push_back(figure.pick(f));
            double value = 0;
            switch (figure.of) {
                case Figure::Of::Median:
                    value = Median(values);
                    break;
                case Figure::Of::Largest:
                    value = *std::max_element(values.begin(), values.end());
                    break;
                case Figure::Of::FirstRun:
                    value = values.front();
                    break;
                case Figure::Of::LaterRuns:
                    value = Median(std::vector<double>(values.begin() + 1, values.end()));
                    break;
            }
            state.counters[figure.name + suffix] = value;
        }
    }
    state.counters["load_avg"] = Median(loads);
}

// Level 1 (1) and the menu (0) at the frame cap (60 by default) with no vsync to hold the frames:
// the processor time a second, in cores, and the evenness of the frames. The game's figures
// start a second into the scene shown last, so the menu's leave out the boot screen before it.
void BM_WindowCpuAtTheCap(benchmark::State& state) {
    std::vector<std::string> args = {"--no-vsync", "--seconds", "10"};
    if (state.range(0) == 1) args = {"--level", "1", "--no-vsync", "--seconds", "8"};
    Measure(state, args, false,
            {{"cores", [](const Figures& f) { return f.cores; }},
             {"fps", [](const Figures& f) { return f.fps; }},
             {"interval_p50_ms", [](const Figures& f) { return f.p50; }},
             {"interval_p99_ms", [](const Figures& f) { return f.p99; }}});
}
BENCHMARK(BM_WindowCpuAtTheCap)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kSecond);

// The largest resident set of a window run, as the process's own /proc figures give it: the
// menu (first argument 0) or level 1 (1), at 1280 × 720 or 1920 × 1080 (second argument, the
// height). The first run of each build starts on an empty data folder, so it builds its
// programs; the later ones load them.
void BM_WindowResidentMemory(benchmark::State& state) {
    std::vector<std::string> args = {"--seconds", "8"};
    if (state.range(0) == 1) args = {"--level", "1", "--seconds", "6"};
    if (state.range(1) == 1080) args.insert(args.end(), {"--window-size", "1920x1080"});
    Measure(state, args, false,
            {{"rss_first_mb", [](const Figures& f) { return f.peakMb; }, Figure::Of::FirstRun},
             {"rss_warm_mb", [](const Figures& f) { return f.peakMb; }, Figure::Of::LaterRuns},
             {"rss_mb", [](const Figures& f) { return f.peakMb; }, Figure::Of::Largest}},
            true);
}
BENCHMARK(BM_WindowResidentMemory)
    ->Args({0, 720})
    ->Args({1, 720})
    ->Args({0, 1080})
    ->Args({1, 1080})
    ->Iterations(4)
    ->Unit(benchmark::kSecond);

// Frames a second at 1920 × 1080 with the 3D view at full resolution, uncapped: the menu (0)
// and level 1 (1), with the draw calls of a frame.
void BM_Window1080p(benchmark::State& state) {
    std::vector<std::string> args = {"--window-size",  "1920x1080",
                                     "--render-scale", "1",
                                     "--seconds",      state.range(0) == 1 ? "8" : "10"};
    if (state.range(0) == 1) args.insert(args.end(), {"--level", "1"});
    Measure(state, args, true,
            {{"fps", [](const Figures& f) { return f.fps; }},
             {"draw_calls", [](const Figures& f) { return f.drawCalls; }}});
}
BENCHMARK(BM_Window1080p)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kSecond);

// Frames a second at 1280 × 720, uncapped: level 1 (0) and the first test level with relief
// (1, its hills and banks drawn as one mesh with the course laid on them), with the draw calls
// a frame. A baseline build without --levels cannot run the second.
void BM_WindowLevel720p(benchmark::State& state) {
    std::vector<std::string> args = {"--window-size", "1280x720", "--seconds", "8"};
    if (state.range(0) == 1) {
        args.insert(args.end(), {"--levels", std::string(TRAILPARK_SOURCE_DIR) + "/tests/levels"});
    }
    args.insert(args.end(), {"--level", "1"});
    Measure(state, args, true,
            {{"fps", [](const Figures& f) { return f.fps; }},
             {"draw_calls", [](const Figures& f) { return f.drawCalls; }}});
}
BENCHMARK(BM_WindowLevel720p)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kSecond);

// Frames a second at 1280 × 720, uncapped, in a level of each kind, with its plants and rocks:
// a day's airfield (10), the snow of the high pass (12), the lamp-lit depot at night (13), the
// river ferry's ride (14) and the hollow among the trees (15), the heaviest to draw.
void BM_WindowKindOfLevel720p(benchmark::State& state) {
    Measure(
        state,
        {"--window-size", "1280x720", "--seconds", "8", "--level", std::to_string(state.range(0))},
        true,
        {{"fps", [](const Figures& f) { return f.fps; }},
         {"draw_calls", [](const Figures& f) { return f.drawCalls; }}});
}
BENCHMARK(BM_WindowKindOfLevel720p)
    ->ArgName("level")
    ->Arg(10)
    ->Arg(12)
    ->Arg(13)
    ->Arg(14)
    ->Arg(15)
    ->Iterations(3)
    ->Unit(benchmark::kSecond);

// The menu at 1280 × 720, uncapped, beside the level's rate above (after the menu's first
// second).
void BM_WindowMenu720p(benchmark::State& state) {
    Measure(state, {"--seconds", "10"}, true,
            {{"fps", [](const Figures& f) { return f.fps; }},
             {"draw_calls", [](const Figures& f) { return f.drawCalls; }}});
}
BENCHMARK(BM_WindowMenu720p)->Iterations(3)->Unit(benchmark::kSecond);

// A new process to its first drawn frame, by the game's own clock; the slowest of the runs too,
// as every run is to be quick.
void BM_WindowFirstFrame(benchmark::State& state) {
    Measure(state, {"--frames", "1"}, false,
            {{"first_frame_ms", [](const Figures& f) { return f.firstFrameMs; }},
             {"first_frame_ms_max", [](const Figures& f) { return f.firstFrameMs; },
              Figure::Of::Largest},
             {"wall_ms", [](const Figures& f) { return f.wallSeconds * 1000; }}});
}
BENCHMARK(BM_WindowFirstFrame)->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
