// The outline a caster's shadow takes on the ground, worked out on the CPU for software
// rasterisers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/scene_renderer.h"

namespace engine {
namespace {

float Area(const std::vector<glm::vec2>& outline) {
    float twice = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2& a = outline[i];
        const glm::vec2& b = outline[(i + 1) % outline.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;  // positive: counter-clockwise
}

TEST(ContactShadowOutline, CoversTheFootprintAndTheRunAlongTheSunlight) {
    // A 1 m cube standing on the ground at the origin, and cylinders like it.
    const Mat4 cube = glm::translate(Mat4(1), Vec3(0, 0.5f, 0));
    const float s = std::sqrt(0.5f);
    struct Case {
        const char* name;
        bool round;
        Vec3 sun;  // towards the sun
        float area;
        float minX, maxX;
    };
    const Case cases[] = {
        {"box, sun overhead", false, {0, 1, 0}, 1.0f, -0.5f, 0.5f},
        // 45 degrees from +x: the top face lands 1 m towards -x.
        {"box, sun at 45 degrees", false, {s, s, 0}, 2.0f, -1.5f, 0.5f},
        {"cylinder, sun overhead", true, {0, 1, 0}, 0.7071f, -0.5f, 0.5f},
        // An octagon of radius 0.5 swept 1 m: its area plus the band between the two.
        {"cylinder, sun at 45 degrees", true, {s, s, 0}, 0.7071f + 1.0f, -1.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outline = ContactShadowOutline(cube, c.round, 0, c.sun);
        ASSERT_GE(outline.size(), 4u);
        EXPECT_NEAR(Area(outline), c.area, 0.02f);
        float lo = 1e9f, hi = -1e9f;
        for (const glm::vec2& p : outline) {
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
        }
        EXPECT_NEAR(lo, c.minX, 1e-4f);
        EXPECT_NEAR(hi, c.maxX, 1e-4f);
    }
}

TEST(ContactShadowOutline, WhatLiesBelowTheGroundStaysWhereItIs) {
    // A cube sunk halfway into the ground casts from its top half only; the sun low in the sky
    // is taken as no lower than a quarter up, so shadows stay a few lengths long.
    const Mat4 sunk = Mat4(1);  // from -0.5 to 0.5
    const auto outline = ContactShadowOutline(sunk, false, 0, glm::normalize(Vec3(1, 0.01f, 0)));
    float lo = 1e9f;
    for (const glm::vec2& p : outline)
        lo = std::min(lo, p.x);
    EXPECT_NEAR(lo, -0.5f - 0.5f / 0.25f, 0.01f);
    EXPECT_GT(Area(outline), 0);
}

TEST(ContactShadowOnItsSlope, LiesOnThePlaneOfALeaningCastersBottomUnderIt) {
    // A body 2 by 1.5 by 4 m on a slope rising 12 degrees towards +z, its bottom 0.3 m up.
    const Mat4 lean = glm::rotate(Mat4(1), glm::radians(-12.0f), Vec3(1, 0, 0));
    const Vec3 up = Vec3(lean * Vec4(0, 1, 0, 0));
    const Mat4 body = glm::translate(Mat4(1), Vec3(3, 2, 5) + up * 1.05f) * lean *
                      glm::scale(Mat4(1), Vec3(2, 1.5f, 4));
    const Vec3 bottom = Vec3(3, 2, 5) + up * 0.3f;
    const float s = std::sqrt(0.5f);
    for (const Vec3 sun : {Vec3(0, 1, 0), Vec3(s, s, 0), Vec3(0, s, -s)}) {
        SCOPED_TRACE(sun.x + 2 * sun.z);
        const auto outline = ContactShadowOnItsSlope(body, false, sun);
        ASSERT_GE(outline.size(), 4u);
        std::vector<glm::vec2> flat;
        for (const Vec3& p : outline) {
            EXPECT_NEAR(glm::dot(p - bottom, up), 0, 1e-4f) << "on the slope, not level";
            flat.emplace_back(p.x, p.z);
        }
        // It covers at least the body's footprint seen from above, about its middle.
        EXPECT_GE(Area(flat), 2 * 4 * std::cos(glm::radians(12.0f)) - 0.01f);
        glm::vec2 mid(0);
        for (const glm::vec2& p : flat)
            mid += p / static_cast<float>(flat.size());
        EXPECT_LT(glm::length(mid - glm::vec2(3, 5)), 1.6f);
    }
    EXPECT_TRUE(ContactShadowOnItsSlope(glm::translate(Mat4(1), Vec3(0, 0.5f, 0)), false, {0, 1, 0})
                    .empty())
        << "an upright caster keeps the level outline";
}

}  // namespace
}  // namespace engine
