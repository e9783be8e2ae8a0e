// The part of the screen the sky is drawn over: everything at or above the horizon must be in
// it, and the ground well below the horizon must not.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/sky_region.h"

namespace engine {
namespace {

struct View {
    Mat4 viewProj;
    Vec3 position;
};

// A camera as the game sets one up (left-handed), turned by yaw and pitched, in degrees.
View Camera(float yaw, float pitch, float fov, float aspect) {
    const Vec3 position(3, 2.5f, -7);
    const float y = glm::radians(yaw), p = glm::radians(pitch);
    const Vec3 forward(std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p));
    const Vec3 up = std::abs(pitch) > 89 ? Vec3(std::sin(y), 0, std::cos(y)) : Vec3(0, 1, 0);
    const Mat4 view = glm::lookAtLH(position, position + forward, up);
    const Mat4 proj = glm::perspectiveLH_NO(glm::radians(fov), aspect, 0.3f, 1000.0f);
    return {proj * view, position};
}

// The elevation, in degrees, of the view ray through a point of the screen.
float Elevation(const View& v, Vec2 ndc) {
    const Vec4 h = glm::inverse(v.viewProj) * Vec4(ndc, 1, 1);
    const Vec3 d = glm::normalize(Vec3(h) / h.w - v.position);
    return glm::degrees(std::asin(d.y));
}

bool Inside(const SkyRegion& r, Vec2 p) {
    if (r.count == 0) return false;
    // Convex: the point is on the same side of every edge (repeated corners make no edge).
    float sign = 0;
    for (int i = 0; i < r.count; ++i) {
        const Vec2 a = r.corners[static_cast<std::size_t>(i)];
        const Vec2 b = r.corners[static_cast<std::size_t>((i + 1) % r.count)];
        const float c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (std::abs(c) < 1e-6f) continue;
        if (sign == 0) sign = c;
        if ((c > 0) != (sign > 0)) return false;
    }
    return true;
}

TEST(SkyRegion, HoldsTheSkyAndLeavesOutTheGroundBelowIt) {
    struct Case {
        const char* name;
        float yaw, pitch, fov, aspect;
    };
    const Case cases[] = {
        {"chase camera, looking a little down", 0, -12, 60, 16.0f / 9},
        {"level, turned", 137, 0, 60, 16.0f / 9},
        {"wide and tall window", -40, -5, 75, 0.6f},
        {"looking up", 20, 50, 60, 16.0f / 9},
        {"steeply down", 0, -70, 60, 16.0f / 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const View v = Camera(c.yaw, c.pitch, c.fov, c.aspect);
        const SkyRegion r = SkyRegion::Of(v.viewProj, v.position);
        ASSERT_TRUE(r.count == 0 || (r.count >= 3 && r.count <= 5));
        for (int iy = 0; iy <= 40; ++iy) {
            for (int ix = 0; ix <= 40; ++ix) {
                const Vec2 p(-1 + ix * 0.05f, -1 + iy * 0.05f);
                const float e = Elevation(v, p);
                // The plane dips between 5 and 10 degrees under the horizon across the view.
                if (e >= -4.0f) {
                    EXPECT_TRUE(Inside(r, p)) << p.x << ", " << p.y << " at " << e << " degrees";
                } else if (e <= -10.5f) {
                    EXPECT_FALSE(Inside(r, p)) << p.x << ", " << p.y << " at " << e << " degrees";
                }
            }
        }
    }
}

TEST(SkyRegion, IsEmptyLookingStraightDownAndWholeLookingUp) {
    EXPECT_EQ(
        SkyRegion::Of(Camera(0, -90, 60, 1.5f).viewProj, Camera(0, -90, 60, 1.5f).position).count,
        0);
    const View up = Camera(0, 90, 60, 1.5f);
    const SkyRegion r = SkyRegion::Of(up.viewProj, up.position);
    EXPECT_EQ(r.count, 4);
    const SkyRegion whole = SkyRegion::WholeScreen();
    EXPECT_EQ(whole.count, 4);
    for (const Vec2 p : {Vec2(-0.99f, -0.99f), Vec2(0.99f, 0.99f), Vec2(0, 0)}) {
        EXPECT_TRUE(Inside(r, p));
        EXPECT_TRUE(Inside(whole, p));
    }
}

}  // namespace
}  // namespace engine
