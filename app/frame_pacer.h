#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <vector>

namespace app {

// Paces a window's frames to a frame rate by sleeping between them. It paces when the swap does
// not wait for the screen (vsync off, or granted and not kept: Xvfb, many virtual machines and
// remote desktops return from the swap at once), and when the cap is below the screen's rate;
// a swap that waits for a screen at the cap's rate or slower paces the frames by itself.
// Deadlines lie a period apart, not a period after each wake-up, so the intervals stay even
// however long each sleep overshoots.
class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    // vsync: the driver granted vsync; refreshHz: the screen's rate (0 when not known).
    FramePacer(bool vsync, int refreshHz) : vsync_(vsync), refreshHz_(refreshHz) {}

    // The frame that started at frameStart is done at now; fps is the cap (0 for none).
    // Returns when the next frame is to start: the next deadline, or now when there is nothing
    // to wait for.
    Clock::time_point Next(Clock::time_point frameStart, Clock::time_point now, int fps);
    // Whether the swap was found not to wait for the screen (always so without vsync).
    bool SwapReturnsAtOnce() const { return !vsync_ || vsyncNotKept_; }
    // The screen's rate, 60 when not known.
    int ScreenHz() const { return refreshHz_ > 0 ? refreshHz_ : 60; }

    // The frames the swap is judged by, and how much faster than the screen they must come for
    // vsync to count as not kept.
    static constexpr std::size_t kJudgedFrames = 30;
    static constexpr double kFasterThanScreen = 1.3;

  private:
    void Judge(Clock::time_point frameStart);

    bool vsync_;
    int refreshHz_;
    bool vsyncNotKept_ = false;
    // The last intervals between frame starts, round robin: the swap is judged afresh each
    // frame until found not to wait, so the slow first frames (which build what they draw)
    // do not decide it for good.
    std::array<double, kJudgedFrames> intervals_{};
    std::size_t judged_ = 0;
    Clock::time_point lastStart_{};
    Clock::time_point deadline_{};
};

// The frame cap of a window run: --max-fps when given (0 for none), else the engine's target
// frame rate when it has one, else 60.
int FrameCap(int maxFpsOption, int engineTarget);
inline constexpr int kDefaultFrameCap = 60;

// The intervals between frame starts of a run, for --report-timing and the benchmark.
class FrameIntervals {
  public:
    void Add(double seconds) { intervals_.push_back(seconds); }
    // The interval at or below which a share (0.5, 0.99) of the intervals lie (nearest rank);
    // 0 without any.
    double Percentile(double share) const;
    std::size_t Count() const { return intervals_.size(); }

  private:
    std::vector<double> intervals_;
};

// The processor time this process has used so far, all its threads (the rasteriser's too), in
// seconds.
double ProcessCpuSeconds();

// The process's resident memory now and at most, in bytes (0 when not known).
struct ResidentMemory {
    double now = 0;
    double peak = 0;
};
ResidentMemory ReadResidentMemory();

}  // namespace app
