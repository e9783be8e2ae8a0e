// The 3D view's share of the window's resolution, picked from what the frames cost.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/adaptive_scale.h"

namespace app {
namespace {

constexpr double kBudget = 1.0 / 120;

// Runs frames whose cost depends on the scale they are drawn at; returns the scales seen,
// one a window of frames.
std::vector<float> ScalesSeen(const std::function<double(float)>& cost, int windows,
                              AdaptiveScale& a) {
    std::vector<float> seen;
    for (int w = 0; w < windows; ++w) {
        for (int f = 0; f < AdaptiveScale::kWindowFrames; ++f)
            a.AddFrame(cost(a.Scale()), kBudget);
        seen.push_back(a.Scale());
    }
    return seen;
}

TEST(AdaptiveScale, TriesTheSmallestViewOnceAndKeepsFullResolutionWhenItSavesLittle) {
    // A software rasteriser: stretching the smaller view costs what drawing it saves.
    AdaptiveScale a;
    const auto seen = ScalesSeen([](float s) { return s < 1 ? 0.0118 : 0.0120; }, 6, a);
    EXPECT_FLOAT_EQ(seen[0], AdaptiveScale::kMin);
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_FLOAT_EQ(seen[i], 1.0f) << "window " << i;
    EXPECT_TRUE(a.Settled());
}

TEST(AdaptiveScale, FollowsTheCostWhenTheSmallerViewPays) {
    struct Case {
        const char* name;
        std::function<double(float)> cost;
        float settlesAt;
    };
    const Case cases[] = {
        // Over budget at full resolution and just within it at the smallest view: stays there.
        {"pixel bound", [](float s) { return 0.0125 * s * s; }, AdaptiveScale::kMin},
        // Cheap at the smallest view: climbs back to where the frame fits.
        {"cheap when small", [](float s) { return s < 0.999f ? 0.004 : 0.0095; }, 0.95f},
        {"within budget", [](float) { return 0.006; }, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdaptiveScale a;
        const auto seen = ScalesSeen(c.cost, 12, a);
        EXPECT_NEAR(seen.back(), c.settlesAt, 1e-4);
        EXPECT_FALSE(a.Settled());
    }
}

}  // namespace
}  // namespace app
