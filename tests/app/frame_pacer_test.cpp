#include "app/frame_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace app {
namespace {

using Clock = FramePacer::Clock;
using Ms = std::chrono::duration<double, std::milli>;

Clock::duration Millis(double ms) {
    return std::chrono::duration_cast<Clock::duration>(Ms(ms));
}

// A window's frames on a made-up clock: each frame works for work(frame) ms, then the swap
// returns at once or waits for the screen's next refresh, then the window sleeps to the
// pacer's answer. The intervals between frame starts, in ms.
struct Screen {
    bool vsyncGranted = false;
    int swapWaitsHz = 0;  // the rate the swap really waits for, 0: it returns at once
    int reportedHz = 60;
};

struct Frames {
    std::vector<double> intervals;
    std::vector<double> waits;  // how long the window was told to sleep after each frame
    bool swapReturnsAtOnce = false;
};

Frames Simulate(const Screen& screen, int fps, int frames, const std::function<double(int)>& work) {
    FramePacer pacer(screen.vsyncGranted, screen.reportedHz);
    Frames run;
    Clock::time_point t = Clock::time_point{} + std::chrono::seconds(10);
    for (int i = 0; i < frames; ++i) {
        const Clock::time_point start = t;
        Clock::time_point done = start + Millis(work(i));
        if (screen.swapWaitsHz > 0) {
            const auto refresh = Millis(1000.0 / screen.swapWaitsHz);
            done = Clock::time_point{} + ((done - Clock::time_point{}) / refresh + 1) * refresh;
        }
        const Clock::time_point wake = pacer.Next(start, done, fps);
        EXPECT_GE(wake, done);
        run.waits.push_back(Ms(wake - done).count());
        t = wake;
        run.intervals.push_back(Ms(t - start).count());
    }
    run.swapReturnsAtOnce = pacer.SwapReturnsAtOnce();
    return run;
}

std::vector<double> Last(const std::vector<double>& v, std::size_t n) {
    return {v.end() - static_cast<std::ptrdiff_t>(std::min(n, v.size())), v.end()};
}

// The steady frames' intervals, for each kind of screen and cap.
TEST(FramePacerTest, StepsFramesEvenlyWhereTheSwapDoesNotWait) {
    const auto quick = [](int) { return 4.0; };
    struct Case {
        const char* name;
        Screen screen;
        int fps;
        std::function<double(int)> work;
        double lowMs, highMs;  // of every one of the last 60 intervals
        bool swapReturnsAtOnce;
        bool slept;  // whether the last frames were told to sleep
    };
    const Case cases[] = {
        {"vsync off", {false, 0, 60}, 60, quick, 16.6, 16.7, true, true},
        {"vsync off, a 30 cap", {false, 0, 60}, 30, quick, 33.3, 33.4, true, true},
        {"vsync granted, not kept", {true, 0, 60}, 60, quick, 16.6, 16.7, true, true},
        // The first frames build what they draw: they must not decide the swap for good.
        {"vsync not kept, slow first frames",
         {true, 0, 60},
         60,
         [](int i) { return i < 50 ? 30.0 : 4.0; },
         16.6,
         16.7,
         true,
         true},
        {"vsync kept at the cap's rate", {true, 60, 60}, 60, quick, 16.6, 16.7, false, false},
        {"vsync kept, rate unknown", {true, 60, 0}, 60, quick, 16.6, 16.7, false, false},
        // Below the screen's rate the cap paces even a swap that waits (to the refresh after).
        {"vsync kept at 144 Hz, a 60 cap", {true, 144, 144}, 60, quick, 13.8, 20.9, false, true},
        {"no cap", {false, 0, 60}, 0, quick, 4.0, 4.0, true, false},
        {"frames slower than the cap",
         {false, 0, 60},
         60,
         [](int) { return 20.0; },
         20.0,
         20.0,
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Frames run = Simulate(c.screen, c.fps, 200, c.work);
        EXPECT_EQ(run.swapReturnsAtOnce, c.swapReturnsAtOnce);
        for (const double ms : Last(run.intervals, 60)) {
            EXPECT_GE(ms, c.lowMs);
            EXPECT_LE(ms, c.highMs);
        }
        const auto waits = Last(run.waits, 60);
        EXPECT_EQ(*std::max_element(waits.begin(), waits.end()) > 0, c.slept);
    }
}

// A 60 cap on a 144 Hz screen comes to 60 frames a second on average.
TEST(FramePacerTest, ACapBelowTheScreenRateKeepsItsAverage) {
    const Frames run = Simulate({true, 144, 144}, 60, 400, [](int) { return 4.0; });
    const auto steady = Last(run.intervals, 300);
    double sum = 0;
    for (const double ms : steady)
        sum += ms;
    EXPECT_NEAR(sum / static_cast<double>(steady.size()), 1000.0 / 60, 0.5);
}

// A frame held up starts the count again: the frames after it are not hurried to make up the
// lost time, while a frame a little late is made up by the next one, keeping the rate.
TEST(FramePacerTest, AHeldUpFrameIsNotMadeUpALittleLateOneIs) {
    struct Case {
        double lateMs;     // frame 100's work
        double nextLowMs;  // of the two intervals after it
        double nextHighMs;
    };
    const Case cases[] = {{80.0, 16.6, 16.7}, {20.0, 13.3, 16.7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lateMs);
        const Frames run =
            Simulate({false, 0, 60}, 60, 110, [&](int i) { return i == 100 ? c.lateMs : 4.0; });
        EXPECT_NEAR(run.intervals[100], c.lateMs, 0.01);
        for (int i : {101, 102}) {
            EXPECT_GE(run.intervals[i], c.nextLowMs);
            EXPECT_LE(run.intervals[i], c.nextHighMs);
        }
    }
    // A little late: frame 101 ends where its deadline lay, so the rate is kept.
    const Frames late =
        Simulate({false, 0, 60}, 60, 110, [](int i) { return i == 100 ? 20.0 : 4.0; });
    EXPECT_NEAR(late.intervals[100] + late.intervals[101], 2 * 1000.0 / 60, 0.01);
}

TEST(FramePacerTest, TheCapComesFromTheOptionTheGameOrTheDefault) {
    struct Case {
        int option, engine, cap;
    };
    const Case cases[] = {
        {-1, -1, kDefaultFrameCap},                                          // neither says
        {-1, 0, kDefaultFrameCap},  {-1, 30, 30}, {90, 30, 90}, {0, 60, 0},  // 0: none
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FrameCap(c.option, c.engine), c.cap) << c.option << " " << c.engine;
    }
}

TEST(FrameIntervalsTest, PercentilesTakeTheNearestRank) {
    FrameIntervals none;
    EXPECT_EQ(none.Percentile(0.5), 0);
    FrameIntervals one;
    one.Add(0.02);
    EXPECT_EQ(one.Percentile(0.99), 0.02);
    // 1 .. 100 ms, added out of order.
    FrameIntervals hundred;
    for (int i = 0; i < 100; ++i)
        hundred.Add(((i * 37) % 100 + 1) / 1000.0);
    struct Case {
        double share, ms;
    };
    for (const Case c : {Case{0.0, 1}, {0.5, 50}, {0.95, 95}, {0.99, 99}, {1.0, 100}}) {
        EXPECT_DOUBLE_EQ(hundred.Percentile(c.share) * 1000, c.ms) << c.share;
    }
}

TEST(ProcessFiguresTest, ProcessorTimeGrowsWithWorkAndMemoryIsRead) {
    const double before = ProcessCpuSeconds();
    const auto until = Clock::now() + std::chrono::milliseconds(30);
    volatile double sink = 0;
    while (Clock::now() < until)
        sink = sink + 1;
    EXPECT_GT(ProcessCpuSeconds(), before);
    const ResidentMemory m = ReadResidentMemory();
    EXPECT_GT(m.now, 1 << 20);
    EXPECT_GE(m.peak, m.now);
}

}  // namespace
}  // namespace app
