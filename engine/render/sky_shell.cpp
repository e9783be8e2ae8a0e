#include "engine/render/sky_shell.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Whether each axis of the matrix maps onto one world axis (turns by quarters only).
bool AxisAligned(const Mat4& m) {
    for (int c = 0; c < 3; ++c) {
        const Vec3 col(m[c]);
        const float len = glm::length(col);
        if (len < 1e-6f) return false;
        const Vec3 a = glm::abs(col) / len;
        if (std::max({a.x, a.y, a.z}) < 0.9999f) return false;
    }
    return true;
}

// How far the camera stays above the floor for the shell to be used: the near plane must not
// cut the floor away under it.
constexpr float kAboveFloor = 0.5f;
// The skirt reaches this far under the floor's edges, so that no pixel falls between the two.
constexpr float kUnderlap = 0.5f;

// A terrain whose outline lies all round at one height is a floor at that height: inside its
// outline it covers every view ray from above it that goes down.
std::optional<SkyFloor> TerrainFloor(const MeshInstance& m) {
    if (m.primitive != Primitive::Model || !m.model || !m.model->edgeHeight) return std::nullopt;
    if (!AxisAligned(m.world) || m.color.a < 0.999f) return std::nullopt;
    const Bounds& built = m.model->bounds;
    const float size = std::max(built.max.y - built.min.y, 1e-6f);
    const float unitY = (*m.model->edgeHeight - built.Center().y) / size;
    const Bounds b = BoundsOf(m.world, false);
    return SkyFloor{{b.min.x, b.min.z}, {b.max.x, b.max.z}, Vec3(m.world * Vec4(0, unitY, 0, 1)).y};
}

}  // namespace

std::optional<SkyFloor> FindSkyFloor(const std::vector<MeshInstance>& instances, float minArea) {
    std::optional<SkyFloor> best;
    float bestArea = minArea;
    for (const MeshInstance& m : instances) {
        if (const auto terrain = TerrainFloor(m); terrain && !m.movable) {
            const float area =
                (terrain->max.x - terrain->min.x) * (terrain->max.y - terrain->min.y);
            if (area >= bestArea) {
                bestArea = area;
                best = terrain;
            }
            continue;
        }
        const bool plane = m.primitive == Primitive::Plane;
        if ((m.primitive != Primitive::Box && !plane) || m.movable || m.color.a < 0.999f) continue;
        if (!AxisAligned(m.world)) continue;
        const Bounds b = BoundsOf(m.world, plane);
        if (!IsGroundShape(m, b.max - b.min)) continue;
        const float area = (b.max.x - b.min.x) * (b.max.z - b.min.z);
        if (area < bestArea) continue;
        bestArea = area;
        best = SkyFloor{{b.min.x, b.min.z}, {b.max.x, b.max.z}, b.max.y};
    }
    return best;
}

std::vector<Vec3> BuildSkyDome(int segments) {
    segments = std::max(segments, 6);
    // Coarse: each pixel looks its own direction up, so the faces only need to cover the sky;
    // a software rasteriser pays for every face it meets in every tile.
    const float rings[] = {kSkyDomeLowest, 0.35f, 0.9f};
    const int ringCount = static_cast<int>(std::size(rings));
    auto at = [&](int ring, int seg) {
        const float az = 6.2831853f * static_cast<float>(seg % segments) / segments;
        const float el = rings[ring];
        return Vec3(std::cos(el) * std::cos(az), std::sin(el), std::cos(el) * std::sin(az));
    };
    std::vector<Vec3> out;
    for (int r = 0; r + 1 < ringCount; ++r) {
        for (int s = 0; s < segments; ++s) {
            const Vec3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            out.insert(out.end(), {a, b, c, a, c, d});
        }
    }
    const Vec3 pole(0, 1, 0);
    for (int s = 0; s < segments; ++s)
        out.insert(out.end(), {at(ringCount - 1, s), at(ringCount - 1, s + 1), pole});
    return out;
}

std::vector<Vec3> BuildSkySkirt(const SkyFloor& floor, float reach) {
    const glm::vec2 lo = floor.min + kUnderlap, hi = floor.max - kUnderlap;
    const glm::vec2 olo = floor.min - reach, ohi = floor.max + reach;
    const glm::vec2 inner[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    const glm::vec2 outer[4] = {olo, {ohi.x, olo.y}, ohi, {olo.x, ohi.y}};
    auto p = [&](glm::vec2 v) { return Vec3(v.x, floor.top, v.y); };
    std::vector<Vec3> out;
    for (int k = 0; k < 4; ++k) {
        const int n = (k + 1) % 4;
        out.insert(out.end(),
                   {p(inner[k]), p(outer[k]), p(outer[n]), p(inner[k]), p(outer[n]), p(inner[n])});
    }
    return out;
}

bool SkyShellCovers(const SkyFloor& floor, const Vec3& camera, float reach) {
    if (floor.max.x - floor.min.x <= 2 * kUnderlap || floor.max.y - floor.min.y <= 2 * kUnderlap)
        return false;
    const float height = camera.y - floor.top;
    if (height < kAboveFloor) return false;
    // A view ray just under the dome meets the floor's plane this far away; the skirt must
    // reach that far on every side.
    const float needed = height / std::tan(-kSkyDomeLowest);
    const glm::vec2 c(camera.x, camera.z);
    const float margin = std::min({c.x - (floor.min.x - reach), (floor.max.x + reach) - c.x,
                                   c.y - (floor.min.y - reach), (floor.max.y + reach) - c.y});
    return margin > needed;
}

}  // namespace engine
