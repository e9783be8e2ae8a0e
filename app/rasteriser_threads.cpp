#include "app/rasteriser_threads.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

namespace app {
namespace {

// What one rasteriser thread shades of the game's frames a second with room to spare: 1280 x
// 720 at 60 takes four (each could do about twice as much).
constexpr double kPixelsPerThreadSecond = 14e6;
constexpr int kFewestThreads = 2;

}  // namespace

int RasteriserThreads(int width, int height, int fps, int cores) {
    if (fps <= 0 || width <= 0 || height <= 0 || cores <= kFewestThreads) return 0;
    const double pixels = static_cast<double>(width) * static_cast<double>(height) * fps;
    const double needed = std::ceil(pixels / kPixelsPerThreadSecond);
    if (needed >= cores) return 0;
    return std::max(kFewestThreads, static_cast<int>(needed));
}

void ChooseRasteriserThreads(int width, int height, int fps) {
    if (std::getenv("LP_NUM_THREADS")) return;
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    const int threads = RasteriserThreads(width, height, fps, cores);
    if (threads > 0) setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

}  // namespace app
