// The drawn ground of a height grid and the surfaces laid on it: both lie exactly on the grid's
// triangles, face up, and a laid surface covers its outline and nothing more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/terrain_mesh.h"

namespace engine {
namespace {

// Eleven by nine nodes 2 m apart from (-10, 4), each at a height of its own.
HeightGrid Bumps() {
    HeightGrid g = HeightGrid::Flat(11, 9, 2, {-10, 4});
    for (int j = 0; j < g.rows; ++j)
        for (int i = 0; i < g.columns; ++i)
            g.heights[static_cast<std::size_t>(j * g.columns + i)] =
                std::sin(0.9f * i) * 1.5f + std::cos(1.3f * j) - 0.2f * i;
    return g;
}

Vec3 FaceNormal(const MeshData& m, std::size_t t) {
    const Vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
               c = m.vertices[m.indices[t + 2]].position;
    return glm::cross(b - a, c - a);
}

TEST(TerrainMesh, IsTheGridsNodesAndTrianglesFacingUp) {
    const HeightGrid g = Bumps();
    const MeshData m = TerrainMesh(g);
    ASSERT_EQ(m.vertices.size(), 99u);
    ASSERT_EQ(m.TriangleCount(), 2u * 10 * 8);
    EXPECT_EQ(m.vertices[13].position, Vec3(-6, g.Node(2, 1), 6));
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        EXPECT_GT(FaceNormal(m, t).y, 0) << "triangle " << t / 3;
        // Each triangle's middle lies where the grid says the ground is.
        const Vec3 mid =
            (m.vertices[m.indices[t]].position + m.vertices[m.indices[t + 1]].position +
             m.vertices[m.indices[t + 2]].position) /
            3.0f;
        EXPECT_NEAR(mid.y, g.HeightAt(mid.x, mid.z), 1e-4f) << "triangle " << t / 3;
    }
    EXPECT_TRUE(TerrainMesh(HeightGrid{}).vertices.empty());
}

std::vector<Vec2> Rectangle(Vec2 centre, Vec2 half, float yawDegrees) {
    const float c = std::cos(glm::radians(yawDegrees)), s = std::sin(glm::radians(yawDegrees));
    std::vector<Vec2> out;
    for (const Vec2 d : {Vec2(-half.x, -half.y), Vec2(half.x, -half.y), Vec2(half.x, half.y),
                         Vec2(-half.x, half.y)})
        out.push_back(centre + Vec2(c * d.x + s * d.y, -s * d.x + c * d.y));
    return out;
}

float Area(const std::vector<Vec2>& outline) {
    float a = 0;
    for (std::size_t k = 0; k < outline.size(); ++k) {
        const Vec2 p = outline[k], q = outline[(k + 1) % outline.size()];
        a += p.x * q.y - p.y * q.x;
    }
    return std::abs(a) / 2;
}

TEST(DrapedPatch, LiesOnTheGroundOverItsOutlineAndFacesUp) {
    const HeightGrid g = Bumps();
    std::vector<Vec2> disc;
    for (int k = 0; k < 24; ++k) {
        const float a = 6.2831853f * k / 24;
        disc.push_back(Vec2(1.3f, 11.1f) + 3.1f * Vec2(std::cos(a), std::sin(a)));
    }
    std::vector<Vec2> backwards = Rectangle({-2.5f, 9}, {2, 3.3f}, 0);
    std::reverse(backwards.begin(), backwards.end());
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
        float coveredArea;  // seen from above
    };
    const Case cases[] = {
        {"a turned track plate", Rectangle({0, 12}, {2.5f, 5.2f}, 33), 2.5f * 5.2f * 4},
        {"a plate along the grid", Rectangle({-5, 7}, {1, 2}, 0), 8},
        {"a disc at a joint", disc, Area(disc)},
        {"an outline wound the other way", backwards, 4 * 6.6f},
        {"a plate over the grid's edge", Rectangle({9, 12}, {2, 1}, 0), 3 * 2},
        {"an outline off the grid", Rectangle({40, 40}, {2, 2}, 10), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshData m;
        AddDrapedPatch(g, c.outline, 0.03f, m);
        float area = 0;
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            const Vec3 n = FaceNormal(m, t);
            EXPECT_GE(n.y, 0);
            area += n.y / 2;  // the area seen from above
        }
        EXPECT_NEAR(area, c.coveredArea, 1e-3f * std::max(1.0f, c.coveredArea));
        for (const MeshVertex& v : m.vertices) {
            EXPECT_NEAR(v.position.y, g.HeightAt(v.position.x, v.position.z) + 0.03f, 1e-4f);
            EXPECT_GT(v.normal.y, 0.2f);
        }
        // Across each triangle too: its middle is on the ground (the cut follows the grid's
        // triangles, so no part of a surface sinks into a bump or floats over a hollow).
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            const Vec3 mid =
                (m.vertices[m.indices[t]].position + m.vertices[m.indices[t + 1]].position +
                 m.vertices[m.indices[t + 2]].position) /
                3.0f;
            EXPECT_NEAR(mid.y, g.HeightAt(mid.x, mid.z) + 0.03f, 1e-4f);
        }
    }
}

}  // namespace
}  // namespace engine
