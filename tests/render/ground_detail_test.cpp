// The ground detail made in code: each channel leaves the colour as it is from afar, and the
// texture repeats without a seam.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/render/ground_detail.h"

namespace engine {
namespace {

TEST(GroundDetail, EachChannelAveragesAHalfVariesAndRepeatsWithoutASeam) {
    const std::vector<std::uint8_t> px = MakeGroundDetailTexture();
    constexpr int n = kGroundDetailSize;
    ASSERT_EQ(px.size(), static_cast<std::size_t>(n * n * 4));
    const auto at = [&](int x, int y, int c) {
        return static_cast<int>(px[(static_cast<std::size_t>(y % n) * n + x % n) * 4 + c]);
    };
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        double sum = 0, squares = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                sum += at(x, y, c), squares += at(x, y, c) * at(x, y, c);
        const double mean = sum / (n * n);
        EXPECT_NEAR(mean, 127.5, 3);
        EXPECT_GT(std::sqrt(squares / (n * n) - mean * mean), 12) << "a channel with no detail";
        // Across the texture's edge the steps are no larger than those inside it.
        double inside = 0, across = 0;
        for (int y = 0; y < n; ++y) {
            inside += std::abs(at(n / 2, y, c) - at(n / 2 - 1, y, c)) +
                      std::abs(at(y, n / 2, c) - at(y, n / 2 - 1, c));
            across +=
                std::abs(at(0, y, c) - at(n - 1, y, c)) + std::abs(at(y, 0, c) - at(y, n - 1, c));
        }
        EXPECT_LT(across, inside * 1.5 + n);
    }
}

}  // namespace
}  // namespace engine
