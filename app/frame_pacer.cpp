#include "app/frame_pacer.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <utility>

namespace app {

void FramePacer::Judge(Clock::time_point frameStart) {
    const Clock::time_point last = std::exchange(lastStart_, frameStart);
    if (SwapReturnsAtOnce() || last == Clock::time_point{}) return;
    intervals_[judged_++ % kJudgedFrames] =
        std::chrono::duration<double>(frameStart - last).count();
    if (judged_ < kJudgedFrames) return;
    // The median: a frame held up now and then says nothing about the swap.
    std::array<double, kJudgedFrames> sorted = intervals_;
    std::nth_element(sorted.begin(), sorted.begin() + kJudgedFrames / 2, sorted.end());
    vsyncNotKept_ = sorted[kJudgedFrames / 2] * kFasterThanScreen < 1.0 / ScreenHz();
}

FramePacer::Clock::time_point FramePacer::Next(Clock::time_point frameStart, Clock::time_point now,
                                               int fps) {
    Judge(frameStart);
    // A swap that waits for the screen holds the frames to its rate; below it the cap still
    // has to pace them (a 60 cap on a 144 Hz screen).
    const bool swapPaces = !SwapReturnsAtOnce() && fps * 1.05 >= ScreenHz();
    if (fps <= 0 || swapPaces) {
        deadline_ = {};
        return now;
    }
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    // A frame that started well after its deadline (held up, or the first one) starts the count
    // again from its own start rather than hurrying the ones after it; a little late is made up.
    if (deadline_ == Clock::time_point{} || frameStart > deadline_ + period / 2) {
        deadline_ = frameStart;
    }
    deadline_ += period;
    return std::max(deadline_, now);
}

int FrameCap(int maxFpsOption, int engineTarget) {
    if (maxFpsOption >= 0) return maxFpsOption;
    return engineTarget > 0 ? engineTarget : kDefaultFrameCap;
}

double FrameIntervals::Percentile(double share) const {
    if (intervals_.empty()) return 0;
    std::vector<double> sorted = intervals_;
    const double rank = std::ceil(std::clamp(share, 0.0, 1.0) * static_cast<double>(sorted.size()));
    const std::size_t at =
        std::min(sorted.size() - 1, rank > 0 ? static_cast<std::size_t>(rank) - 1 : 0);
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(at),
                     sorted.end());
    return sorted[at];
}

double ProcessCpuSeconds() {
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

ResidentMemory ReadResidentMemory() {
    ResidentMemory r;
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:" || key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            (key == "VmRSS:" ? r.now : r.peak) = kb * 1024;
        }
        status.ignore(4096, '\n');
    }
    return r;
}

}  // namespace app
