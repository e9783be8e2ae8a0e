/*
 * Checks the thread count chosen for a window size, frame cap and number of cores against a table.
 */
#include "app/rasteriser_threads.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(RasteriserThreads, AreEnoughForTheCapAndNoMore) {
    struct Case {
        const char* name;
        int width, height, fps, cores;
        int threads;  // 0: the rasteriser's own choice
    };
    // The need grows with the pixels drawn per second. 1080p has 2.25 times the pixels of 720p,
    // which takes 4 threads to 9; 4K has nine times as many, which is more than 15 cores can
    // serve, so the answer is 0.
    const Case cases[] = {
        {"720p at 60 on 15 cores", 1280, 720, 60, 15, 4},
        {"1080p at 60 takes more", 1920, 1080, 60, 15, 9},
        {"720p at 30 takes fewer, never under two", 1280, 720, 30, 15, 2},
        {"a tiny window still gets two", 160, 120, 60, 15, 2},
        {"no cap: every core", 1280, 720, 0, 15, 0},
        {"4K at 60 needs every core", 3840, 2160, 60, 15, 0},
        {"as many as the machine has: its own choice", 1280, 720, 60, 4, 0},
        {"two cores: its own choice", 1280, 720, 60, 2, 0},
        {"cores not known", 1280, 720, 60, 0, 0},
        {"no size", 0, 720, 60, 15, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RasteriserThreads(c.width, c.height, c.fps, c.cores), c.threads);
    }
}

}  // namespace
}  // namespace app
