#include <gtest/gtest.h>

#include "engine/render/mipmaps.h"
#include "engine/render/noise_texture.h"

namespace engine {
namespace {

TEST(Mipmaps, HalvingAveragesEachBlockOfFour) {
    const std::vector<std::uint8_t> px = {0,   100, 10, 20,   // row 0: two pixels of two channels
                                          200, 0,   30, 40};  // row 1
    const auto half = HalveImage(px, 2, 2, 2);
    ASSERT_EQ(half.size(), 2u);
    EXPECT_EQ(half[0], (0 + 10 + 200 + 30 + 2) / 4);
    EXPECT_EQ(half[1], (100 + 20 + 0 + 40 + 2) / 4);
    // Odd sizes keep a pixel rather than none.
    EXPECT_EQ(HalveImage({1, 2, 3}, 3, 1, 1).size(), 1u);
}

TEST(NoiseTexture, TilesSeamlesslyAndUsesTheWholeRange) {
    const auto px = MakeNoiseTexture();
    ASSERT_EQ(px.size(), static_cast<std::size_t>(kNoiseSize) * kNoiseSize * 4);
    auto at = [&](int x, int y, int c) {
        return static_cast<int>(
            px[(static_cast<std::size_t>(y) * kNoiseSize + static_cast<std::size_t>(x)) * 4 +
               static_cast<std::size_t>(c)]);
    };
    // The smooth channels change little from the last column to the first (the wrap-around).
    for (int c = 0; c < 3; ++c) {
        int worst = 0;
        for (int y = 0; y < kNoiseSize; ++y)
            worst = std::max(worst, std::abs(at(kNoiseSize - 1, y, c) - at(0, y, c)));
        EXPECT_LT(worst, 80) << "channel " << c;
    }
    int lo = 255, hi = 0;
    for (int i = 0; i < kNoiseSize * kNoiseSize; ++i) {
        lo = std::min(lo, static_cast<int>(px[static_cast<std::size_t>(i) * 4]));
        hi = std::max(hi, static_cast<int>(px[static_cast<std::size_t>(i) * 4]));
    }
    EXPECT_LT(lo, 40);
    EXPECT_GT(hi, 215);
}

}  // namespace
}  // namespace engine
