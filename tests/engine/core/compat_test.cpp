// The browser build's own number text (engine::textnum) against the standard library's
// to_chars and from_chars on the desktop: the same text for every float and double, the same
// value, end and error for every input, so log lines, dumps and saves read alike in both.
#include "engine/core/compat.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

#if TRAILPARK_STD_FLOAT_CHARCONV

// The shortest text that reads back as the same value. to_chars writes no terminating null, so the
// string is cut at the returned end; 512 bytes is far more than this form needs for a float or a
// double.
template <class T>
std::string StdText(T v) {
    char buf[512];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The counterpart of StdText for the engine's own writer, with the same buffer, so that the two
// strings can be compared directly. An error is reported but the text is still returned.
template <class T>
std::string OwnText(T v) {
    char buf[512];
    const auto r = textnum::ToChars(buf, buf + sizeof buf, v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

// Both readers on one text: the same error, the same end and (bit for bit, NaNs by sign) the
// same value, which an error leaves as it was.
template <class T>
::testing::AssertionResult ReadsAlike(const std::string& text) {
    // -7.25 is exact in float and double. Both results start from it, so a reader that writes to
    // its output on an error, where the standard one leaves it alone, shows up as a difference.
    const T sentinel = static_cast<T>(-7.25);
    T a = sentinel, b = sentinel;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto ra = std::from_chars(first, last, a);
    const auto rb = textnum::FromChars(first, last, b);
    // Comparing the bits tells -0 from 0, which == would call equal. NaNs are compared by sign
    // alone, so their other bits may differ. The integer type is picked by size: 32 bits for
    // float, 64 for double.
    const bool same =
        ra.ec == rb.ec && ra.ptr == rb.ptr &&
        (std::isnan(a)
             ? std::isnan(b) && std::signbit(a) == std::signbit(b)
             : BitCast<std::make_unsigned_t<
                       std::conditional_t<sizeof(T) == 4, std::int32_t, std::int64_t>>>(a) ==
                   BitCast<std::make_unsigned_t<
                       std::conditional_t<sizeof(T) == 4, std::int32_t, std::int64_t>>>(b));
    // Returning an AssertionResult lets EXPECT_TRUE and ASSERT_TRUE print both readings on a
    // failure instead of a bare "false".
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << '"' << text << "\": standard " << StdText(a) << " ec " << static_cast<int>(ra.ec)
           << " end " << (ra.ptr - first) << ", own " << StdText(b) << " ec "
           << static_cast<int>(rb.ec) << " end " << (rb.ptr - first);
}

TEST(TextNumbers, TrickyValuesWriteAsTheStandardOnes) {
    // Many of these sit on an edge: 9007199254740992 is 2^53, from where doubles are 2 apart;
    // 5e-324 is the smallest double above zero; 2.2250738585072014e-308 is the smallest normal one
    // and 2.225073858507201e-308 the largest below it. The powers of ten and the small fractions
    // probe the choice between plain and exponent notation.
    const double doubles[] = {0.0,
                              -0.0,
                              1.0,
                              -1.0,
                              0.1,
                              0.2,
                              0.3,
                              1.0 / 3,
                              2.0 / 3,
                              100.0,
                              123456.0,
                              1e15,
                              1e16,
                              1e17,
                              1e21,
                              1e22,
                              1e23,
                              9.5e22,
                              1.5e-7,
                              1e-5,
                              0.0001,
                              0.001,
                              123456789012345680000.0,
                              9007199254740992.0,
                              9007199254740994.0,
                              4503599627370496.5,
                              5e-324,
                              2.2250738585072014e-308,
                              2.225073858507201e-308,
                              DBL_MAX,
                              DBL_MIN,
                              DBL_EPSILON,
                              M_PI,
                              1e300,
                              1.7976931348623157e308,
                              0.5,
                              0.25,
                              60.0,
                              0.0166666666666666,
                              3600.0,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    // The texts are compared, not the values, so NaN can be in the list although it never equals
    // itself.
    for (double v : doubles)
        EXPECT_EQ(OwnText(v), StdText(v)) << v;
    // The same edges at float's size: 16777216 is 2^24, from where floats are 2 apart, and 7.0e-45
    // is a few steps above zero.
    const float floats[] = {0.0f,
                            -0.0f,
                            1.0f,
                            0.1f,
                            0.3f,
                            1.0f / 3,
                            0.5f,
                            0.75f,
                            1.25f,
                            2.5f,
                            16777216.0f,
                            16777218.0f,
                            1e10f,
                            1e7f,
                            1e8f,
                            1e-4f,
                            1e-5f,
                            FLT_MAX,
                            FLT_MIN,
                            FLT_EPSILON,
                            std::numeric_limits<float>::denorm_min(),
                            3.4028234e38f,
                            1.17549435e-38f,
                            9.999999e-5f,
                            7.0e-45f,
                            0.8f,
                            1.6f,
                            std::numeric_limits<float>::infinity()};
    for (float v : floats)
        EXPECT_EQ(OwnText(v), StdText(v)) << v;
    // At every power of two the values that read back stretch further above than below.
    for (int e = -1074; e <= 1023; ++e)
        ASSERT_EQ(OwnText(std::ldexp(1.0, e)), StdText(std::ldexp(1.0, e))) << "2^" << e;
    // From the smallest float above zero, 2^-149, to the largest power of two a float holds.
    // ASSERT stops at the first mismatch, which names its exponent.
    for (int e = -149; e <= 127; ++e)
        ASSERT_EQ(OwnText(std::ldexp(1.0f, e)), StdText(std::ldexp(1.0f, e))) << "2^" << e;
}

TEST(TextNumbers, RandomValuesWriteAndReadBackAsTheStandardOnes) {
    // A fixed seed, so a failing value comes up again on the next run.
    std::mt19937_64 rng(20261101);
    for (int i = 0; i < 1000000; ++i) {
        // Random bits, not random numbers in a range: this spreads the values over all exponents
        // and signs. About one in 2048 doubles, and one in 256 floats, is an infinity or a NaN.
        const double d = BitCast<double>(rng());
        const std::string text = StdText(d);
        ASSERT_EQ(OwnText(d), text);
        // Reads back the text just written, so both directions are covered by the same value.
        ASSERT_TRUE(ReadsAlike<double>(text));
        // The cast keeps the low 32 bits of the draw, enough to fill a float.
        const float f = BitCast<float>(static_cast<std::uint32_t>(rng()));
        const std::string ftext = StdText(f);
        ASSERT_EQ(OwnText(f), ftext);
        ASSERT_TRUE(ReadsAlike<float>(ftext));
    }
    // Numbers as people and the game write them: few digits, a small power of ten.
    for (int i = 0; i < 500000; ++i) {
        // A whole number up to 2000000 over a power of ten from 1 to 10^7, for example 1234567 /
        // 1000 = 1234.567. Random bits hardly ever give such short decimals.
        const double d = static_cast<double>(rng() % 2000001) / std::pow(10.0, rng() % 8);
        ASSERT_EQ(OwnText(d), StdText(d));
        // Rounding to float gives a different value with a shortest text of its own, so it is
        // compared separately.
        const float f = static_cast<float>(d);
        ASSERT_EQ(OwnText(f), StdText(f));
    }
}

TEST(TextNumbers, TrickyTextsReadAsTheStandardOnes) {
    // Covers refused starts ("+1", " 1"), numbers that end early ("1e" reads as 1 and stops before
    // the e, "0x1p3" as 0 before the x), special words, and range errors. Others sit at rounding
    // limits: the two 2.47...e-324 texts lie just above and just below half the smallest double,
    // and 9007199254740993 is halfway between two doubles, so it goes to the even one.
    const char* texts[] = {"",
                           "-",
                           "+1",
                           " 1",
                           "1 ",
                           "1e",
                           "1e+",
                           "1e-x",
                           "1.5e3x",
                           ".5",
                           "5.",
                           ".",
                           "-.",
                           "-.5e1",
                           "0x1p3",
                           "0X10",
                           "00012",
                           "1E5",
                           "1e+0005",
                           "inf",
                           "-Infinity",
                           "INF",
                           "infinit",
                           "infinityx",
                           "nan",
                           "-nan",
                           "NaN(abc_1)",
                           "nan(",
                           "nan()",
                           "nan(a b)",
                           "1e400",
                           "-1e400",
                           "1e-400",
                           "-1e-400",
                           "0e999999",
                           "4.9e-324",
                           "2.4703282292062328e-324",
                           "2.4703282292062327e-324",
                           "2.2250738585072011e-308",
                           "1.7976931348623158e308",
                           "1.7976931348623159e308",
                           "1e-45",
                           "1.4e-45",
                           "7e-46",
                           "3.4028235e38",
                           "3.4028236e38",
                           "3.5e38",
                           "1.00000000000000011102230246251565404236316680908203125",
                           "1.00000000000000011102230246251565404236316680908203124",
                           "9007199254740993",
                           "0.1000000000000000055511151231257827021181583404541015625",
                           "123.456e-2",
                           "1e23",
                           "8.589973e9",
                           "16777217",
                           "0.000000000000000000000000000000000001e36"};
    for (const char* t : texts) {
        // Each text goes through both types because their limits differ: 3.5e38 is an ordinary
        // double but too large for a float.
        EXPECT_TRUE(ReadsAlike<double>(t));
        EXPECT_TRUE(ReadsAlike<float>(t));
    }
    // 1e-801 written out, too small for a double, with its one significant digit behind 800 zeros.
    const std::string longZeros = "0." + std::string(800, '0') + "1";
    const std::string longDigits = std::string(400, '9') + "." + std::string(400, '9');
    // 800 nines around the point come to about 1e400, too large; with e-400 behind them the value
    // is back next to 1. So the size cannot be judged before the exponent is read.
    for (const std::string& t : {longZeros, longDigits, longDigits + "e-400"}) {
        EXPECT_TRUE(ReadsAlike<double>(t));
        EXPECT_TRUE(ReadsAlike<float>(t));
    }
}

TEST(TextNumbers, RandomTextsReadAsTheStandardOnes) {
    std::mt19937_64 rng(7);
    // Just the characters numbers are made of, so that many texts begin as a number and break off
    // somewhere: "1.2.3" reads as 1.2 and ends at the second point. Letters for inf and nan are
    // left to the list above.
    const char alphabet[] = "0123456789.e-+";
    for (int i = 0; i < 300000; ++i) {
        std::string t;
        // Lengths from 1 to 24; the draw below uses sizeof - 1 to keep the terminating null out of
        // the text.
        const int n = 1 + static_cast<int>(rng() % 24);
        for (int k = 0; k < n; ++k)
            t += alphabet[rng() % (sizeof alphabet - 1)];
        ASSERT_TRUE(ReadsAlike<double>(t));
        ASSERT_TRUE(ReadsAlike<float>(t));
    }
}

#endif  // TRAILPARK_STD_FLOAT_CHARCONV

// Stands outside the #if because it needs nothing from the standard library's number text, so it
// also runs where that is not available.
TEST(TextNumbers, ShortBufferIsRefused) {
    char buf[4];
    // 0.125 takes five characters, one more than the buffer holds.
    const auto r = textnum::ToChars(buf, buf + sizeof buf, 0.125);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    // On this error the returned end is the buffer's end, as with std::to_chars, so a caller must
    // check ec before using the text.
    EXPECT_EQ(r.ptr, buf + sizeof buf);
}

}  // namespace
}  // namespace engine
