/*
 * Checks that adding a 64-bit amount to an int stops at the int's limits instead of wrapping:
 * 2147483640 + 10 gives 2147483647, while 5 + -3 gives 2.
 */
#include "engine/core/math.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(SaturatingAddTest, HoldsAtTheEndsOfInt) {
    struct Case {
        int a;
        std::int64_t b;
        int sum;
    };
    const Case cases[] = {
        {2147483640, 10, 2147483647},        {2147483647, 2147483647, 2147483647},
        {-2147483647, -10, -2147483647 - 1}, {5, -3, 2},
        {0, 9000000000LL, 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

}  // namespace
}  // namespace engine
