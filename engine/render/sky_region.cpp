#include "engine/render/sky_region.h"

#include <cmath>

namespace engine {
namespace {

// How far the dividing plane tilts under the horizon straight ahead: tan(10 degrees).
constexpr float kDip = 0.176f;

constexpr std::array<Vec2, 4> kScreen{Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)};

void Pad(SkyRegion& r) {
    for (int i = r.count; i < 5 && r.count > 0; ++i)
        r.corners[static_cast<std::size_t>(i)] = r.corners[static_cast<std::size_t>(r.count - 1)];
}

}  // namespace

SkyRegion SkyRegion::WholeScreen() {
    SkyRegion r;
    for (std::size_t i = 0; i < kScreen.size(); ++i)
        r.corners[i] = kScreen[i];
    r.count = 4;
    Pad(r);
    return r;
}

SkyRegion SkyRegion::Of(const Mat4& viewProj, const Vec3& cameraPos) {
    const Mat4 inv = glm::inverse(viewProj);
    // The view ray through a point of the screen, unnormalised; it is linear in the point, so
    // the side of the plane it falls on is too, and the plane cuts the screen along a line.
    auto ray = [&](Vec2 p) {
        const Vec4 h = inv * Vec4(p, 1, 1);
        return Vec3(h) - cameraPos * h.w;
    };
    Vec3 ahead = ray(Vec2(0));
    ahead.y = 0;
    Vec3 normal(0, 1, 0);
    if (glm::length(ahead) > 1e-6f) normal += glm::normalize(ahead) * kDip;
    std::array<float, 4> side{};
    for (std::size_t i = 0; i < kScreen.size(); ++i)
        side[i] = glm::dot(normal, ray(kScreen[i]));
    // The screen's outline clipped to the sky's side of the plane.
    // A square cut by a line keeps at most five corners; fewer than three leave nothing.
    SkyRegion r;
    auto add = [&r](Vec2 p) {
        if (r.count < 5) r.corners[static_cast<std::size_t>(r.count++)] = p;
    };
    for (std::size_t i = 0; i < kScreen.size(); ++i) {
        const std::size_t j = (i + 1) % kScreen.size();
        if (side[i] >= 0) add(kScreen[i]);
        if ((side[i] >= 0) != (side[j] >= 0))
            add(glm::mix(kScreen[i], kScreen[j], side[i] / (side[i] - side[j])));
    }
    if (r.count < 3) r.count = 0;
    Pad(r);
    return r;
}

}  // namespace engine
