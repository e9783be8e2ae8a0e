/*
 * Turns light sources into lamps for the shaders and picks those that light a frame. LampOf brings
 * one source's values into a bounded range; LampsInView drops the lamps whose light misses the
 * view, sorts the rest by the near edge of their light and dims those close to the cut.
 */
#include "engine/render/light_source.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Metres over which a lamp fades out before the first lamp left out.
constexpr float kFadeBand = 10;

}  // namespace

LampLight LampOf(const LightSource& source, const Mat4& world) {
    LampLight l;
    l.position = Vec3(world[3]);
    l.range = std::isfinite(source.range) ? std::clamp(source.range, 0.1f, 1000.0f) : 0.1f;
    const Color c = source.color;
    const float k =
        std::isfinite(source.intensity) ? std::clamp(source.intensity, 0.0f, 16.0f) : 0.0f;
    // Squaring approximates the step from display gamma to linear light: 0.5 becomes 0.25.
    l.color = Vec3(c.r * c.r, c.g * c.g, c.b * c.b) * k;
    // Any other angle keeps cosHalfAngle at -2, the mark of a point light.
    if (source.spotAngle > 0 && source.spotAngle < 180) {
        const Vec3 forward(world * Vec4(0, 0, 1, 0));
        if (glm::length(forward) > 1e-6f) l.direction = glm::normalize(forward);
        l.cosHalfAngle = std::cos(glm::radians(source.spotAngle * 0.5f));
    }
    return l;
}

std::vector<LampLight> LampsInView(std::vector<LampLight> lamps, const Vec3& eye,
                                   const Frustum& view, int most) {
    std::vector<std::pair<float, LampLight>> seen;
    for (const LampLight& l : lamps) {
        const Bounds reach{l.position - Vec3(l.range), l.position + Vec3(l.range)};
        if (glm::length(l.color) <= 0 || !view.Intersects(reach)) continue;
        // Negative when the eye stands within the lamp's range, so such lamps sort first.
        seen.emplace_back(glm::distance(eye, l.position) - l.range, l);
    }
    std::sort(seen.begin(), seen.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::size_t kept = std::min(seen.size(), static_cast<std::size_t>(std::max(most, 0)));
    std::vector<LampLight> out;
    for (std::size_t i = 0; i < kept; ++i) {
        LampLight l = seen[i].second;
        // With edges at 5 and 12 m and the first one left out at 14, the factors are 0.9 and 0.2.
        if (kept < seen.size()) {
            const float fade = (seen[kept].first - seen[i].first) / kFadeBand;
            l.color *= std::clamp(fade, 0.0f, 1.0f);
        }
        out.push_back(l);
    }
    return out;
}

}  // namespace engine
