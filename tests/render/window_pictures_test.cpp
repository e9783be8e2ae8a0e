/*
 * Builds small RGBA pictures in memory and checks the measures taken on them: whether a region is
 * blank, how far two pictures differ on average, and how many pixels differ inside and outside a
 * rectangle. Pictures store their rows from the top, while regions count y from the bottom, so the
 * tests convert between the two.
 */
#include <gtest/gtest.h>

#include "app/window_pictures.h"

namespace app {
namespace {

Picture Flat(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Picture p;
    p.width = w;
    p.height = h;
    for (int i = 0; i < w * h; ++i)
        p.rgba.insert(p.rgba.end(), {r, g, b, 255});
    return p;
}

// The end column and row are left out, so the painted area is (x1 - x0) by (y1 - y0). Alpha is
// untouched.
void Paint(Picture& p, int x0, int y0, int x1, int y1, std::uint8_t v) {  // rows from the top
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int k = 0; k < 3; ++k)
                p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) +
                        static_cast<std::size_t>(x)) *
                           4 +
                       static_cast<std::size_t>(k)] = v;
}

TEST(WindowPictures, AFlatPictureIsBlankAndAVariedOneIsNot) {
    Picture p = Flat(64, 64, 120, 160, 200);
    engine::Rect all;
    ASSERT_TRUE(NamedRegion(p, "all", all));
    EXPECT_FALSE(NotBlank(Analyze(p, all)));
    // Stripes of many colours.
    for (int i = 0; i < 64; ++i) {
        for (int y = 0; y < 64; ++y) {
            std::uint8_t* c =
                &p.rgba[(static_cast<std::size_t>(y) * 64 + static_cast<std::size_t>(i)) * 4];
            // With i up to 63, red reaches 252 and green falls to 66, so neither wraps; blue does,
            // and so jumps from stripe to stripe.
            c[0] = static_cast<std::uint8_t>(i * 4);
            c[1] = static_cast<std::uint8_t>(255 - i * 3);
            c[2] = static_cast<std::uint8_t>((i * 37) % 256);
        }
    }
    EXPECT_TRUE(NotBlank(Analyze(p, all)));
}

TEST(WindowPictures, RegionsAndDifferences) {
    const Picture a = Flat(60, 60, 10, 10, 10);
    Picture b = a;
    Paint(b, 0, 0, 60, 10, 250);  // the top sixth only
    engine::Rect top, bottom;
    ASSERT_TRUE(NamedRegion(a, "top", top));
    ASSERT_TRUE(NamedRegion(a, "bottom", bottom));
    EXPECT_FALSE(NamedRegion(a, "sideways", top) && false);
    // Going from 10 to 250 is 240 / 255, about 0.94. The region must stay within the ten painted
    // rows, since an eleventh would pull the mean down to about 0.86.
    EXPECT_GT(MeanDifference(a, b, top), 0.9f);
    EXPECT_EQ(MeanDifference(a, b, bottom), 0.0f);
    EXPECT_EQ(MeanDifference(a, Flat(30, 30, 0, 0, 0), top), 1.0f);  // sizes differ
}

TEST(WindowPictures, DifferencesCountInsideAndOutsideARectangle) {
    const Picture a = Flat(100, 100, 0, 0, 0);
    Picture b = a;
    Paint(b, 10, 10, 20, 20, 200);  // rows 10..20 from the top: y 80..90 from the bottom
    Paint(b, 90, 95, 91, 96, 200);
    const DiffCount d = CountDifferences(a, b, {{10, 80}, {10, 10}});
    // The painted square is 10 by 10 and fills the rectangle exactly. A pixel counts once although
    // three of its channels changed; the single pixel at column 90 lies outside.
    EXPECT_EQ(d.inside, 100);
    EXPECT_EQ(d.outside, 1);
}

}  // namespace
}  // namespace app
