/*
 * Checks the curves that Easing::Find and Easing::Resolve return for a name. Curves() builds a
 * table of formulas in double precision, and the first test compares each family's three
 * directions with it at the sample points. The later tests pin hand-computed values, the short
 * names and the clamping of progress to 0 to 1. The last one separates Find, which returns null
 * without a word, from Resolve, which logs an error and hands back a linear curve; it clears the
 * shared log before each look at it.
 */
#include "engine/tween/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr double kPi = std::numbers::pi;

// The usual closed forms, written out independently of the library.
double BounceOut(double t) {
    // n equals d * d, so the first parabola reaches exactly 1 at t = 1 / d, where the next piece
    // takes over.
    const double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    // mid / d is where an arc is lowest and top is its value there. For t = 0.5 the second arc
    // applies: 0.5 - 1.5 / 2.75 is about -0.04545, its square times n is 0.015625, and adding 0.75
    // gives 0.765625.
    auto arc = [&](double mid, double top) { return n * (t - mid / d) * (t - mid / d) + top; };
    if (t < 2 / d) return arc(1.5, 0.75);
    if (t < 2.5 / d) return arc(2.25, 0.9375);
    return arc(2.625, 0.984375);
}

// One family's expected curves. The family is the suffix that completes names such as "easeIn" +
// "Quad".
struct Curve {
    std::string family;
    std::function<double(double)> in, out, inOut;
};

std::vector<Curve> Curves() {
    // c3 - c1 is 1, which makes the Back curve end at 1.
    const double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1;
    // These scale the sine's argument in Elastic: c4 gives one wave per 0.3 of progress, c5 one
    // per 0.225 in the in-out form.
    const double c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5;
    // The family stays empty here; the loop below fills it in after the push.
    auto power = [](int n) {
        return Curve{"", [n](double t) { return std::pow(t, n); },
                     [n](double t) { return 1 - std::pow(1 - t, n); },
                     [n](double t) {
                         // The factor makes the halves meet at 0.5. For n = 3 it is 4: t = 0.25
                         // gives 4 * 0.015625 = 0.0625, and the second half starts at 1 - 1 / 2 =
                         // 0.5.
                         return t < 0.5 ? std::pow(2, n - 1) * std::pow(t, n)
                                        : 1 - std::pow(-2 * t + 2, n) / 2;
                     }};
    };
    std::vector<Curve> v;
    const char* powers[] = {"Quad", "Cubic", "Quart", "Quint"};
    for (int n = 2; n <= 5; ++n) {
        v.push_back(power(n));
        v.back().family = powers[n - 2];
    }
    v.push_back({"Sine", [](double t) { return 1 - std::cos(t * kPi / 2); },
                 [](double t) { return std::sin(t * kPi / 2); },
                 [](double t) { return -(std::cos(kPi * t) - 1) / 2; }});
    // The power never reaches zero: at t = 0 it would leave 2^-10, about 0.001, so the end is
    // returned outright. The out curve has the same gap at t = 1.
    v.push_back({"Expo", [](double t) { return t == 0 ? 0 : std::pow(2, 10 * t - 10); },
                 [](double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); },
                 [](double t) {
                     if (t == 0 || t == 1) return t;
                     return t < 0.5 ? std::pow(2, 20 * t - 10) / 2
                                    : (2 - std::pow(2, -20 * t + 10)) / 2;
                 }});
    v.push_back({"Circ", [](double t) { return 1 - std::sqrt(1 - t * t); },
                 [](double t) { return std::sqrt(1 - (t - 1) * (t - 1)); },
                 [](double t) {
                     return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                                    : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
                 }});
    // The constants are captured by copy because the lambdas are called after this function has
    // returned.
    v.push_back({"Back", [=](double t) { return c3 * t * t * t - c1 * t * t; },
                 [=](double t) { return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2); },
                 [=](double t) {
                     return t < 0.5
                                ? (std::pow(2 * t, 2) * ((c2 + 1) * 2 * t - c2)) / 2
                                : (std::pow(2 * t - 2, 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
                 }});
    v.push_back(
        {"Elastic",
         [=](double t) {
             // Without this the formula would give about -0.0005 at t = 0.
             if (t == 0 || t == 1) return t;
             return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * c4);
         },
         [=](double t) {
             if (t == 0 || t == 1) return t;
             return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * c4) + 1;
         },
         [=](double t) {
             if (t == 0 || t == 1) return t;
             return t < 0.5
                        ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * c5)) / 2
                        : (std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * c5)) / 2 + 1;
         }});
    // The in curve is the out curve turned around. The in-out curve plays each at double speed and
    // half height, so t = 0.25 gives (1 - 0.765625) / 2 = 0.1171875.
    v.push_back({"Bounce", [](double t) { return 1 - BounceOut(1 - t); }, BounceOut,
                 [](double t) {
                     return t < 0.5 ? (1 - BounceOut(1 - 2 * t)) / 2
                                    : (1 + BounceOut(2 * t - 1)) / 2;
                 }});
    return v;
}

// Holds both ends and 0.5, the point where the in-out formulas change branch.
const float kSamples[] = {0.0f, 0.1f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 0.9f, 1.0f};

TEST(Easing, FamiliesMatchTheirClosedForms) {
    for (const auto& c : Curves()) {
        // The pointers refer into the table, which the range-based for keeps alive until its loop
        // ends.
        const std::pair<std::string, const std::function<double(double)>*> kinds[] = {
            {"easeIn" + c.family, &c.in},
            {"easeOut" + c.family, &c.out},
            {"easeInOut" + c.family, &c.inOut}};
        for (const auto& [name, expected] : kinds) {
            Easing::Fn fn = Easing::Find(name);
            ASSERT_NE(fn, nullptr) << name;
            // Only the first letter changes, as in "EaseInQuad", and the lookup must give the very
            // same function.
            EXPECT_EQ(Easing::Find("E" + name.substr(1)), fn) << "capitalised " << name;
            for (float t : kSamples) {
                // The float t is widened to double, so both sides get the same input and the
                // tolerance covers only the error of the curve itself.
                EXPECT_NEAR(fn(t), (*expected)(t), 2e-5) << name << " at t=" << t;
            }
            // Every curve starts and ends exactly, so a tween never jumps at its ends.
            EXPECT_EQ(fn(0), 0.0f) << name;
            EXPECT_EQ(fn(1), 1.0f) << name;
        }
    }
}

TEST(Easing, KnownPoints) {
    // Values worked out by hand, independent of Curves(). easeOutBack at 0.5, for instance, is 1 -
    // 2.70158 * 0.125 + 1.70158 * 0.25 = 1.0876975.
    struct Case {
        const char* name;
        float t;
        double expected;
    } cases[] = {
        {"linear", 0.3f, 0.3},
        {"easeInQuad", 0.5f, 0.25},
        {"easeOutQuad", 0.5f, 0.75},
        {"easeInOutCubic", 0.25f, 0.0625},
        {"easeInCirc", 0.6f, 0.2},  // 1 - sqrt(1 - 0.36)
        {"easeOutSine", 1.0f / 3, 0.5},
        {"easeOutBounce", 1 / 2.75f, 1.0},
        {"easeOutBounce", 0.5f, 0.765625},
        {"bounce", 0.5f, 0.765625},
        {"easeOutBack", 0.5f, 1.0876975},  // overshoots with s = 1.70158
    };
    for (const auto& c : cases) {
        Easing::Fn fn = Easing::Find(c.name);
        ASSERT_NE(fn, nullptr) << c.name;
        EXPECT_NEAR(fn(c.t), c.expected, 1e-5) << c.name << " at t=" << c.t;
    }
}

TEST(Easing, ShortFormsAndSpring) {
    EXPECT_EQ(Easing::Find("bounce"), Easing::Find("easeOutBounce"));
    Easing::Fn spring = Easing::Find("spring");
    ASSERT_NE(spring, nullptr);
    EXPECT_EQ(spring(0), 0.0f);
    EXPECT_EQ(spring(1), 1.0f);
    // The spring has no formula here to compare with, so its shape is checked by the highest of
    // 101 evenly spaced samples.
    float peak = 0;
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, spring(i / 100.0f));
    EXPECT_GT(peak, 1.0f);  // overshoots before settling
}

TEST(Easing, ProgressOutsideTheRangeIsClamped) {
    // This curve shows a missing clamp plainly: its formula would give about 1.76 at t = 1.5.
    Easing::Fn fn = Easing::Find("easeOutBack");
    EXPECT_EQ(fn(-0.5f), 0.0f);
    EXPECT_EQ(fn(1.5f), 1.0f);
}

TEST(Easing, UnknownNameLogsAndFallsBackToLinear) {
    // Apart from a capital first letter, case has to match, and a near miss is not corrected.
    for (const char* name : {"easeincirc", "EASEINCIRC", "easeInCircular", "punchy", ""}) {
        Log::Clear();
        EXPECT_EQ(Easing::Find(name), nullptr) << name;
        EXPECT_TRUE(Log::Lines().empty()) << "Find logs nothing";
        Easing::Fn fn = Easing::Resolve(name);
        ASSERT_NE(fn, nullptr);
        EXPECT_FLOAT_EQ(fn(0.3f), 0.3f) << name;
        // Exactly one line per failed lookup, so a second log call inside Resolve would fail here.
        ASSERT_EQ(Log::Lines().size(), 1u) << name;
        EXPECT_EQ(Log::Lines()[0].level, Log::Level::Error);
        EXPECT_NE(Log::Lines()[0].text.find("\"" + std::string(name) + "\""), std::string::npos)
            << Log::Lines()[0].text;
    }
    Log::Clear();
    Easing::Resolve("easeInCirc");
    EXPECT_TRUE(Log::Lines().empty());
}

}  // namespace
}  // namespace engine
